// testpeer [--auth-port N] [--game-port N] [--scenario echo|silent]
// A loopback server for trying the client by hand: listens on 127.0.0.1, prints every datagram it
// receives and, with "echo", answers each request with the same id and body. Stops on SIGINT/SIGTERM.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/StopSignal.h"
#include "tools/testpeer/PeerServer.h"

namespace {

bool ParsePort(const char* text, uint16_t& port) {
  const std::string value(text);
  const auto result = std::from_chars(value.data(), value.data() + value.size(), port);
  return result.ec == std::errc() && result.ptr == value.data() + value.size();
}

int Usage() {
  std::fprintf(stderr, "usage: testpeer [--auth-port N] [--game-port N] [--scenario echo|silent]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  uint16_t authPort = 0;
  uint16_t gamePort = 0;
  std::string scenario = "echo";
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (option == "--auth-port") {
      if (!ParsePort(value, authPort)) return Usage();
    } else if (option == "--game-port") {
      if (!ParsePort(value, gamePort)) return Usage();
    } else if (option == "--scenario") {
      scenario = value;
      if (scenario != "echo" && scenario != "silent") return Usage();
    } else {
      return Usage();
    }
  }

  qlx::platform::InstallStopSignalHandlers();
  qlx::testpeer::PeerServer peer;
  peer.SetObserver([](const qlx::testpeer::JournalEntry& entry) {
    std::printf("testpeer: %s #%d id=%s flags=0x%02X size=%d%s\n", entry.listener.c_str(), entry.connection,
                entry.IdText().c_str(), entry.wireFlags, entry.length,
                entry.error != 0 ? (" error=" + std::to_string(entry.error)).c_str() : "");
    std::fflush(stdout);
  });
  for (const auto& [name, port] : {std::pair<std::string, uint16_t>{"auth", authPort}, {"game", gamePort}}) {
    const uint16_t bound = peer.AddListener(name, port);
    if (bound == 0) {
      std::fprintf(stderr, "testpeer: cannot listen on 127.0.0.1:%u\n", port);
      return 1;
    }
    if (scenario == "echo") {
      peer.SetDefaultHandler(name, [](qlx::testpeer::PeerExchange& exchange) {
        exchange.Reply(exchange.Id(), exchange.Body());
      });
    }
    std::printf("testpeer: %s listening on 127.0.0.1:%u\n", name.c_str(), bound);
  }
  std::fflush(stdout);
  while (!qlx::platform::StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return 0;
}
