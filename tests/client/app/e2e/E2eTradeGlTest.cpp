#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/WindowSize.h"
#include "tests/support/Display.h"
#include "tools/testpeer/TradeScenario.h"

namespace qlx::test::e2e_trade_test {
namespace {

using testpeer::TradeScenario;

// Into the lobby, a trade invitation of "Bravo2" from the player list; the help popup, the trade screen
// with the own storage and the partner's offer; an item offered by right click and the deal closed once
// the delay has run out; the partner's exchange and new storage; the partner's offer to close refused; two
// forged proposals refused; an item dropped; a chat line to the partner; leaving back to the lobby, whose
// chat keeps the partner's tab beside its own. The pauses keep the sent lines apart by more than the chat's
// flood interval.
const std::string kScript =
    std::string("# The trade.\n") + kTypedSignInAndPlay + R"(wait_top LocationScreen 30000
wait playerlist0 items == 3
expect playerlist0 item[1].text ~ "Bravo2"
click LocationScreen/playerlist0#1@70,0
wait tradebutton shown == true
click LocationScreen/tradebutton
wait_top HintScreen 10000
click HintScreen/okbutton
wait_top TradeScreen 10000
wait tradegrid0 items == 6
wait tradegrid2 items == 2
expect opponentpropose shown == true
expect opponentpropose text ~ "Bravo2"
expect columntitle1 text == "Your storage"
expect columntitle3 text == "Offer of Bravo2"
expect moveright hint ~ "move every item from your storage into your offer"
expect moveleft hint ~ "move every item from your offer into your storage"
expect tradebutton enabled == false
dump trade_open
screenshot trade_open
hover TradeScreen/tradegrid0#0
sleep 400
screenshot trade_hint
rclick TradeScreen/tradegrid0#0
wait tradegrid1 items == 1
wait tradebutton enabled == true
# The partner's proposal once more: the deal waits out its delay, its digit on the hovered button.
click TradeScreen/inputbox
type "/testpeer trade-again"
hover TradeScreen/tradebutton
key return
wait delay shown == true
expect tradebutton enabled == false
screenshot trade_delay
wait tradebutton enabled == true
expect delay shown == false
frames 5
screenshot trade_deal_hover
click TradeScreen/tradebutton
wait tradegrid0 items == 7
wait tradegrid1 items == 0
wait messagelist text ~ "exchange is complete"
expect info text ~ "Put the items"
click TradeScreen/inputbox
type "/testpeer trade-ask"
sleep 600
key return
wait agreebutton shown == true
expect disagreebutton shown == true
expect tradegrid2 items == 1
screenshot trade_asked
click TradeScreen/disagreebutton
wait tradebutton shown == true
expect agreebutton shown == false
type "/testpeer trade-forged"
sleep 600
key return
wait_log "TradeScreen::OnOpponentProposal: invalid offer"
expect_log "TradeScreen::OnOpponentProposal: proposal from another player"
expect tradegrid2 items == 1
click TradeScreen/tradegrid0#0
click TradeScreen/dropbutton
wait_top confirmscreen
click yesbutton
wait_top TradeScreen
wait tradegrid0 items == 6
click TradeScreen/inputbox
type "hello"
sleep 600
key return
wait inputbox text == ""
click TradeScreen/okbutton
wait_top LocationScreen 20000
# The partner's private tab stays in the lobby's chat beside the shown location tab, dimmed.
wait chattab_root items == 2
expect chattab_root#1 text == "Bravo2"
expect chattab_root selected == 0
frames 5
screenshot trade_lobby_tabs
expect_no_log "Error: "
exit 0
)";

// The run's steps and checks, at the run's window size.
void PlayAndCheck(ClientRun& run) {
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  std::vector<std::string> trade;
  bool saidHello = false;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (entry.keepAlive || !entry.id) continue;
    if (*entry.id >= 301 && *entry.id <= 310) trade.push_back(ClientRun::RequestLine(entry));
    if (*entry.id == 204 && entry.bodyHex == "06 00 42 72 61 76 6F 32 05 00 68 00 65 00 6C 00 6C 00 6F 00")
      saidHello = true;
  }
  const std::vector<std::string> expected = {
      "301: 06 00 42 72 61 76 6F 32",
      "310: 01 00 71 11 01 00 00 00 00 00",
      "307: 94 D0 03 00 00 00 00 00",
      "309: 93 5F 01 00 00 00 00 00",
      "306: 72 11 01 00 00 00 00 00",
      "310: 00 00",
      "305: ",
  };
  EXPECT_EQ(trade, expected);
  EXPECT_TRUE(saidHello);
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_EQ(run.LogText().find("Stream has unprocessed data"), std::string::npos);
  for (const char* picture : {"trade_open.png", "trade_delay.png", "trade_deal_hover.png", "trade_asked.png",
                              "trade_lobby_tabs.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

TEST(E2eTradeGl, OfferCloseRefuseDropChatAndLeaveAgainstTheTradePeer) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<TradeScenario>());
  PlayAndCheck(run);
}

// The same run at other window sizes, so that its screens are looked at there too.
class E2eTradeAtSizeGl : public testing::TestWithParam<WindowSize> {};

TEST_P(E2eTradeAtSizeGl, OfferCloseRefuseDropChatAndLeaveAgainstTheTradePeer) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<TradeScenario>(), GetParam());
  PlayAndCheck(run);
}

INSTANTIATE_TEST_SUITE_P(Sizes, E2eTradeAtSizeGl, testing::Values(WindowSize{1920, 1080}), WindowSizeName());

}  // namespace
}  // namespace qlx::test::e2e_trade_test
