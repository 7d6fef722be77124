/*
 * Pushes commands from the loopback peer over the signed-in connection and checks that they pass
 * through the client's dispatching to the right handlers. The handlers' effects are seen in the
 * recorded screen calls and the client's model. Sign-in comes first, because the connection to
 * push on is looked up in the peer's journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/screen/GUIManager.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/MarketPage.h"
#include "tests/client/net/RequestFixture.h"
#include "tests/client/net/handlers/EconomyFixtures.h"
#include "tests/engine/gui/TestScreen.h"

namespace qlx::test {
namespace {

using namespace economy;

// The client signed in to the loopback peer, with the market and clan information screens open.
class EconomyCommandsLoopbackTest : public RequestFixture {
 protected:
  void TearDown() override {
    // Peek allows for there being no manager. Tasks left over from the screens run before the base
    // class takes the client down.
    if (GUIManager* gui = GUIManager::Peek()) gui->PopAllScreens();
    Core::Instance().GetTaskManager().Run();
    RequestFixture::TearDown();
  }

  static void Open(const std::string& name) {
    auto screen = MakeIntrusive<TestScreen>();
    screen->SetName(name);
    GUIManager::Instance().PushScreen(screen, 0, true);
  }

  // Takes the first journal entry of the "game" listener; 0 means that none was found, so call it
  // after signing in.
  int32_t GameConnection() {
    for (const auto& entry : Peer().Journal()) {
      if (entry.listener == "game") return entry.connection;
    }
    return 0;
  }
};

using EconomyCommandsLoopback = EconomyCommandsLoopbackTest;

TEST_F(EconomyCommandsLoopback, PushedCommandsReachTheirHandlers) {
  SignIn();
  const int32_t connection = GameConnection();
  ASSERT_NE(connection, 0);
  Open("MarketScreen");
  // Opened on top of the market, which must still be refreshed from underneath.
  Open("ClanInfoScreen");
  // Sign-in has left its own calls and log lines; the exact comparisons below need both lists
  // empty.
  screens_->calls.clear();
  log_->lines.clear();

  ASSERT_TRUE(Peer().Push(connection, 112, kShopOpened));
  ASSERT_TRUE(Peer().Push(connection, 126, kOwnLots));
  ASSERT_TRUE(Peer().Push(connection, 128, MarketPageBody(3)));
  ASSERT_TRUE(Peer().Push(connection, 121, DiplomacyOne(8, 3)));
  ASSERT_TRUE(Peer().Push(connection, 302, kTradeStarted));
  // One call for each push, in the order pushed.
  const std::vector<std::string> expected = {"SwitchToShopScreen", "RefreshMarket", "RefreshMarket",
                                             "BuildClanDiplomacyPage", "SwitchToTradeScreen(Crow)"};
  // Not an ASSERT, so after a timeout the comparison below still shows which calls came.
  EXPECT_TRUE(PumpTasksUntil([&] { return screens_->calls.size() >= expected.size(); }))
      << testing::PrintToString(screens_->calls);
  EXPECT_EQ(screens_->calls, expected);

  GameClient& client = GameClient::Instance();
  EXPECT_EQ(client.GetPlayer()->GetMoney(1), 1500);
  ASSERT_TRUE(client.GetOwnMarketLots());
  EXPECT_TRUE(client.GetOwnMarketLots()->listings.empty()) << "no storage holds the items";
  ASSERT_TRUE(client.GetMarketPage());
  EXPECT_EQ(client.GetMarketPage()->listings.size(), 3u);
  EXPECT_EQ(client.GetMarketFirstRow(), 201);
  // State 3 makes clan 8 hostile without its name being known.
  EXPECT_TRUE(client.IsHostileClan(8));
  EXPECT_FALSE(log_->HasLineWith("Client: unknown command"));
  EXPECT_FALSE(log_->HasLineWith("Stream has unprocessed data"));
}

}  // namespace
}  // namespace qlx::test
