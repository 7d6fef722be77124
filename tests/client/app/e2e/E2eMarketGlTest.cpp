#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/WindowSize.h"
#include "tests/support/Display.h"
#include "tools/testpeer/MarketScenario.h"

namespace qlx::test::e2e_market_test {
namespace {

using testpeer::MarketScenario;

// Into the lobby, the market from its button: the search result, a purchase, the preset bid on the auction
// with a bid, a sale without a password, a sale refused for a password with a blank, then the purchase
// page once the own and buyer listings have arrived (the peer sends them after the sale), and the payment
// of the won listing. The pauses keep the sent lines apart by more than the chat's flood interval.
const std::string kScript =
    std::string("# The market.\n") + kTypedSignInAndPlay + R"(wait_top LocationScreen 30000
click LocationScreen/marketbutton
wait_top MarketScreen 10000
wait searchresult text ~ "3" 10000
expect navprev shown == false
expect navnext shown == false
expect top/filterpublic/type1 hint == "Melee weapons"
expect top/filterpublic/type12 hint == "Special items"
frames 5
dump bc14_buy
screenshot bc14_buy
click top/filterpublic/type2
frames 3
screenshot bc14_filter_untick
click top/filterpublic/type2
hover MarketScreen/grid#0
sleep 400
screenshot bc14_buy_hint
click grid#0
sleep 600
click buybutton
click grid#2
wait offerprice text == "800"
click tab2
click storage#0
click sellprice
type "150"
click sellbutton
wait_top confirmscreen
sleep 600
screenshot bc14_confirm
click yesbutton
wait_top MarketScreen
wait storage items == 1 10000
click storage#0
click MarketScreen/sellpassw/value
click sellpassword
type "a b"
click sellbutton
wait_top infoscreen
expect messagetext text ~ "password may not"
expect_no_log "a b"
click yesbutton
wait_top MarketScreen
frames 5
screenshot bc14_sell
wait tab3 visible == true 10000
click tab3
click buylist#0
sleep 600
click paybutton
frames 30
expect_no_log "Error: "
exit 0
)";

// The run's steps and checks, at the run's window size.
void PlayAndCheck(ClientRun& run) {
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  std::vector<std::u16string> market;
  for (const std::u16string& line : run.Scenario<MarketScenario>().ChatLines()) {
    if (line.rfind(u"/market ", 0) == 0) market.push_back(line);
  }
  EXPECT_EQ(market, (std::vector<std::u16string>{u"/market show 65535 0 15 1 15 0 0", u"/market buy 9301",
                                                 u"/market put 9102 150 0 ", u"/market pay 9401"}));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_EQ(run.LogText().find("Stream has unprocessed data"), std::string::npos);
  for (const char* picture : {"bc14_buy.png", "bc14_filter_untick.png", "bc14_confirm.png", "bc14_sell.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

TEST(E2eMarketGl, SearchBuyBidSellAndPayAgainstTheMarketPeer) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<MarketScenario>());
  PlayAndCheck(run);
}

// The same run at other window sizes, so that its screens are looked at there too.
class E2eMarketAtSizeGl : public testing::TestWithParam<WindowSize> {};

TEST_P(E2eMarketAtSizeGl, SearchBuyBidSellAndPayAgainstTheMarketPeer) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<MarketScenario>(), GetParam());
  PlayAndCheck(run);
}

INSTANTIATE_TEST_SUITE_P(Sizes, E2eMarketAtSizeGl, testing::Values(WindowSize{1366, 768}), WindowSizeName());

}  // namespace
}  // namespace qlx::test::e2e_market_test
