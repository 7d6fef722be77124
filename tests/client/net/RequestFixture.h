#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/net/requests/AccountRequests.h"
#include "game/model/Player.h"
#include "tests/client/net/SignInFixture.h"

namespace qlx::test {

// Appends "Send(<id>)" to a call list as each request reaches the game client's send, so that the order of
// the fakes' calls and the sends shows.
class SendCallRecorder : public OutgoingObserver {
 public:
  explicit SendCallRecorder(std::vector<std::string>& calls) : calls_(calls) {}
  void OnSend(Server, const DataGram& message) override {
    calls_.push_back("Send(" + std::to_string(message.id) + ")");
  }

 private:
  std::vector<std::string>& calls_;
};

// A client signed in to the peer's game listener as "Alpha1" (player 5001, units 7001 to 7003, machine
// 0x0102030405060708), and the requests the peer received after a mark, fenced by the marker request 103.
class RequestFixture : public SignInFixture {
 protected:
  static constexpr int64_t kOwnPlayerId = 5001;
  static constexpr int64_t kMachine = 0x0102030405060708;
  // The marker's body: player 5001, the machine, 0.
  static constexpr char kMarkerBodyHex[] = "89 13 00 00 00 00 00 00 08 07 06 05 04 03 02 01 00";

  // Logs in, enters the game server and gives the client its own player.
  void SignIn() {
    LogIn();
    GameClient& client = GameClient::Instance();
    client.EnterGameServerByNick("Alpha1", 1);
    ASSERT_TRUE(PumpTasksUntil([&] { return client.GetState() == GameClient::kEntered; }));
    client.SetMachineId(kMachine);
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->id = kOwnPlayerId;
    player->unitIds = {7001, 7002, 7003};
    client.SetPlayer(player);
  }

  // The journal's length: what arrives from now on comes after it.
  size_t Mark() { return Peer().Journal().size(); }

  // Sends the marker request, waits for it and answers the game requests since the mark as
  // "<id>: <body hex>" (keep-alives left out), the marker last.
  std::vector<std::string> RequestsUpToMarker(size_t mark) {
    EXPECT_TRUE(SendEnterLocation(kOwnPlayerId));
    std::vector<std::string> requests;
    const bool arrived = PumpTasksUntil([&] {
      requests = GameRequestsSince(mark);
      return !requests.empty() && requests.back() == std::string("103: ") + kMarkerBodyHex;
    });
    EXPECT_TRUE(arrived) << testing::PrintToString(requests);
    return requests;
  }

  std::vector<std::string> GameRequestsSince(size_t mark) {
    std::vector<std::string> requests;
    const std::vector<testpeer::JournalEntry> journal = Peer().Journal();
    for (size_t i = mark; i < journal.size(); ++i) {
      const testpeer::JournalEntry& entry = journal[i];
      if (entry.listener != "game" || entry.keepAlive) continue;
      requests.push_back(entry.IdText() + ": " + entry.bodyHex);
    }
    return requests;
  }
};

}  // namespace qlx::test
