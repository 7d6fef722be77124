#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/testpeer/RawClient.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test {

inline testpeer::Bytes PayloadOf(const NetDatagram& datagram) {
  MemoryFile& payload = *datagram.payload;
  return testpeer::Bytes(payload.GetData(), payload.GetData() + payload.GetSize());
}

// The command id and the body a fixture holds.
inline testpeer::Bytes Command(uint16_t id, const testpeer::Bytes& body) {
  return testpeer::CommandPayload(id, body);
}

// A game-server request as the client frames it.
inline testpeer::Bytes GameRequest(uint16_t id, const testpeer::Bytes& body = {}) {
  return testpeer::BuildFrame(Command(id, body), 7);
}

// The payloads of the next n datagrams the client receives.
inline std::vector<testpeer::Bytes> NextPayloads(RawClient& client, size_t n) {
  std::vector<testpeer::Bytes> payloads;
  for (const auto& datagram : client.ReadDatagrams(n)) payloads.push_back(PayloadOf(*datagram));
  return payloads;
}

inline testpeer::Bytes EnterRequest(const std::string& nick) {
  testpeer::WireWriter body;
  body.U16(13).Str(testpeer::LobbyScenario::kLogin).Str(testpeer::LobbyScenario::kPasswordHash).Str(nick);
  body.I32(testpeer::LobbyScenario::kEnterConstant).I32(testpeer::LobbyScenario::kSettingsVersion);
  return testpeer::BuildFrame(body.Get(), 7);
}

inline testpeer::Bytes EnterLocationRequest(int64_t playerId, bool trailingByte = false) {
  testpeer::WireWriter body;
  body.U16(103).I64(playerId).I64(0x1122334455667788).U8(0);
  if (trailingByte) body.U8(0);
  return testpeer::BuildFrame(body.Get(), 7);
}

// A request without a body.
inline testpeer::Bytes EmptyRequest(uint16_t id) {
  testpeer::WireWriter body;
  body.U16(id);
  return testpeer::BuildFrame(body.Get(), 7);
}

inline testpeer::Bytes ChatRequest(const std::u16string& text) {
  testpeer::WireWriter body;
  body.U16(204).Str("").WStr(text);
  return testpeer::BuildFrame(body.Get(), 7);
}

// A bare client of the game server that has entered with the nick; the reply 13 is read and checked (its
// account record carrying the flags).
class LobbyClient {
 public:
  LobbyClient(testpeer::LobbyScenario& scenario, const std::string& nick, uint8_t enterFlags = 1)
      : client_(scenario.GamePort()) {
    testpeer::WireWriter login;
    login.U16(7)
        .Str(testpeer::LobbyScenario::kLogin)
        .Str(testpeer::LobbyScenario::kPasswordHash)
        .U8(1)
        .Str("")
        .Str("");
    RawClient auth(scenario.AuthPort());
    auth.Send(testpeer::BuildFrame(login.Get(), 7));
    EXPECT_EQ(auth.ReadDatagrams(1).size(), 1u);
    client_.Send(EnterRequest(nick));
    const DatagramQueue reply = client_.ReadDatagrams(1);
    EXPECT_EQ(reply.size(), 1u);
    if (!reply.empty()) {
      EXPECT_EQ(PayloadOf(*reply[0]),
                Command(13, testpeer::LobbyScenario::EnterReplyBody("Alpha1", enterFlags)));
    }
  }

  RawClient& Raw() { return client_; }
  // The ids and payloads of the next n datagrams.
  std::vector<testpeer::Bytes> Next(size_t n) { return NextPayloads(client_, n); }

 private:
  RawClient client_;
};

}  // namespace qlx::test
