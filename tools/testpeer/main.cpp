// testpeer [--auth-port N] [--game-port N] [--scenario
// echo|silent|signin|lobby|battle|clan|market|awards|shop|play]
// [--variant NAME] A loopback server for trying the client by hand: listens on 127.0.0.1, prints every
// datagram it receives and, with "echo", answers each request with the same id and body; "signin" plays the
// sign-in servers, "lobby" goes on into the lobby after the sign-in and "battle" into a battle from there
// (its --variant, "base" by default, picks the roster; every variant gets the base variant's loads, so that
// the level-3 host may start a created game); "play" plays the whole game: the lobby, a room, a
// short battle, its result, the shop and the storage. The scenarios print each failed request check. Every
// scenario past "signin" reads the sample data from "data/" below the working folder (the source root) and
// refuses to start without it. Stops on SIGINT/SIGTERM.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/StopSignal.h"
#include "tools/testpeer/AwardsScenario.h"
#include "tools/testpeer/BaseVariant.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/ClanScenario.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/MarketScenario.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/PlayScenario.h"
#include "tools/testpeer/SampleData.h"
#include "tools/testpeer/ShopScenario.h"
#include "tools/testpeer/SignInScenario.h"

namespace {

bool ParsePort(const char* text, uint16_t& port) {
  const std::string value(text);
  const auto result = std::from_chars(value.data(), value.data() + value.size(), port);
  return result.ec == std::errc() && result.ptr == value.data() + value.size();
}

int Usage() {
  std::fprintf(stderr,
               "usage: testpeer [--auth-port N] [--game-port N] [--scenario "
               "echo|silent|signin|lobby|battle|clan|market|awards|shop|play] "
               "[--variant NAME]\n"
               "       --variant only with --scenario battle\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  uint16_t authPort = 0;
  uint16_t gamePort = 0;
  std::string scenario = "echo";
  std::optional<std::string> variant;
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
      if (scenario != "echo" && scenario != "silent" && scenario != "signin" && scenario != "lobby" &&
          scenario != "battle" && scenario != "clan" && scenario != "market" && scenario != "awards" &&
          scenario != "shop" && scenario != "play")
        return Usage();
    } else if (option == "--variant") {
      variant = value;
    } else {
      return Usage();
    }
  }

  if (variant && scenario != "battle") return Usage();
  if (scenario != "echo" && scenario != "silent" && scenario != "signin") {
    const std::vector<std::string> missing = qlx::testpeer::MissingSampleData();
    if (!missing.empty()) {
      std::string names;
      for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
      std::fprintf(stderr, "testpeer: no %s in %s: start it from the source root\n", names.c_str(),
                   qlx::testpeer::SampleDataFolder().c_str());
      return 1;
    }
  }

  qlx::platform::InstallStopSignalHandlers();
  std::unique_ptr<qlx::testpeer::SignInScenario> signIn;
  std::unique_ptr<qlx::testpeer::PeerServer> plainPeer;
  if (scenario == "signin") {
    signIn = std::make_unique<qlx::testpeer::SignInScenario>(authPort, gamePort);
  } else if (scenario == "lobby") {
    signIn = std::make_unique<qlx::testpeer::LobbyScenario>(authPort, gamePort);
  } else if (scenario == "clan") {
    signIn = std::make_unique<qlx::testpeer::ClanScenario>(authPort, gamePort);
  } else if (scenario == "awards") {
    signIn = std::make_unique<qlx::testpeer::AwardsScenario>(authPort, gamePort);
  } else if (scenario == "market") {
    signIn = std::make_unique<qlx::testpeer::MarketScenario>(authPort, gamePort);
  } else if (scenario == "shop") {
    signIn = std::make_unique<qlx::testpeer::ShopScenario>(authPort, gamePort);
  } else if (scenario == "play") {
    signIn = std::make_unique<qlx::testpeer::PlayScenario>(authPort, gamePort);
  } else if (scenario == "battle") {
    auto battle = std::make_unique<qlx::testpeer::BattleScenario>(authPort, gamePort);
    const std::string name = variant.value_or(qlx::testpeer::BattleScenario::kBaseVariant);
    if (!qlx::testpeer::UseVariantWithBaseLoads(*battle, name)) {
      std::fprintf(stderr, "testpeer: unknown variant %s\n", name.c_str());
      return Usage();
    }
    signIn = std::move(battle);
  } else {
    plainPeer = std::make_unique<qlx::testpeer::PeerServer>();
  }
  qlx::testpeer::PeerServer& peer = signIn ? signIn->Peer() : *plainPeer;
  peer.SetObserver([](const qlx::testpeer::JournalEntry& entry) {
    std::printf("testpeer: %s #%d id=%s flags=0x%02X size=%d%s\n", entry.listener.c_str(), entry.connection,
                entry.IdText().c_str(), entry.wireFlags, entry.length,
                entry.error != 0 ? (" error=" + std::to_string(entry.error)).c_str() : "");
    std::fflush(stdout);
  });
  if (signIn) {
    if (!signIn->IsListening()) {
      std::fprintf(stderr, "testpeer: cannot listen on 127.0.0.1\n");
      return 1;
    }
    signIn->SetFailureSink([](const std::string& failure) {
      std::printf("testpeer: check failed: %s\n", failure.c_str());
      std::fflush(stdout);
    });
    std::printf("testpeer: auth listening on 127.0.0.1:%u\n", signIn->AuthPort());
    std::printf("testpeer: game listening on 127.0.0.1:%u\n", signIn->GamePort());
  }
  for (const auto& [name, port] : {std::pair<std::string, uint16_t>{"auth", authPort}, {"game", gamePort}}) {
    if (signIn) break;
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
