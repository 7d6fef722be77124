/*
 * Checks that one observer, set for the whole process, sees the requests of both the auth and the
 * game client in the order they are sent. It is told before the connection is checked, so a
 * request that Send refuses is recorded as well.
 */
#include "client/net/OutgoingObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/DataGram.h"
#include "tests/client/net/SignInFixture.h"

namespace {

using namespace qlx;
using namespace qlx::test;

// Records each message as "<server> <id> <body size>".
class RecordingObserver : public OutgoingObserver {
 public:
  void OnSend(Server server, const DataGram& message) override {
    seen.push_back(std::string(server == Server::kGame ? "game " : "auth ") + std::to_string(message.id) +
                   " " + std::to_string(message.BodySize()));
  }
  std::vector<std::string> seen;
};

class OutgoingObserverTest : public SignInFixture {};

TEST_F(OutgoingObserverTest, BothClientsHandEveryRequestToTheObserver) {
  auto observer = std::make_shared<RecordingObserver>();
  OutgoingObserver::Set(observer);
  LogIn();
  GameClient::Instance().EnterGameServerByNick("Alpha1", 1);
  GameClient::Instance().Disconnect();
  // Not connected any more: the request is seen, and refused.
  EXPECT_FALSE(GameClient::Instance().Send(MakeIntrusive<DataGram>(static_cast<int16_t>(129))));
  // The last entry is the refused request 129, which follows the 106 sent by Disconnect.
  EXPECT_EQ(observer->seen,
            (std::vector<std::string>{"auth 7 49", "game 13 60", "game 106 0", "game 129 0"}));
  // Clearing the observer ends the recording: the same refused request leaves the count at 4.
  OutgoingObserver::Set(nullptr);
  EXPECT_FALSE(GameClient::Instance().Send(MakeIntrusive<DataGram>(static_cast<int16_t>(129))));
  EXPECT_EQ(observer->seen.size(), 4u);
}

}  // namespace
