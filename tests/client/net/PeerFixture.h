#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "client/net/NetClient.h"
#include "client/net/NetDatagram.h"
#include "client/net/SocketClient.h"
#include "platform/TcpSocket.h"
#include "tests/client/net/FramingTestSupport.h"
#include "tests/support/RecordingLogTarget.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test {

// Real time a pump loop may take before the test fails: a guard against hangs, far above any wait on a
// loaded machine; the loops end as soon as their condition holds.
inline constexpr int64_t kPumpLimitMs = 60000;

// Polls the client until the predicate holds or the limit passes (the readiness wait is at most 5 ms).
template <typename Predicate>
bool PumpUntil(SocketClient& client, Predicate predicate, int64_t limitMs = kPumpLimitMs) {
  platform::SocketSet read;
  platform::SocketSet write;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    client.Poll(read, write, 5);
    if (predicate()) return true;
  }
  return predicate();
}

inline std::shared_ptr<NetDatagram> Datagram(const Bytes& payload) {
  return std::make_shared<NetDatagram>(FileOf(payload));
}

// A loopback peer with a "game" listener and a log recorder.
class PeerFixture : public testing::Test {
 protected:
  void SetUp() override {
    log_ = AttachRecordingLog();
    peer_ = std::make_unique<testpeer::PeerServer>();
    port_ = peer_->AddListener("game");
    ASSERT_NE(port_, 0);
  }

  // Connects a client in task mode (or with its own thread) and waits for the peer to see it.
  std::unique_ptr<SocketClient> Connect(bool ownThread = false) {
    auto client = std::make_unique<SocketClient>("127.0.0.1", port_, ownThread);
    EXPECT_FALSE(client->IsClosed());
    connection_ = peer_->WaitForConnection("game", kPumpLimitMs).value_or(0);
    EXPECT_NE(connection_, 0);
    return client;
  }

  size_t JournalSize() { return peer_->Journal().size(); }

  std::shared_ptr<RecordingLogTarget> log_;
  std::unique_ptr<testpeer::PeerServer> peer_;
  uint16_t port_ = 0;
  int32_t connection_ = 0;
};

}  // namespace qlx::test
