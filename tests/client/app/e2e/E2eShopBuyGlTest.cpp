/*
 * Fills the shop cart through the client's own screens, buys and signs out, then checks the
 * purchase request byte for byte and the settings saved on disk. The scenario and the settings
 * file are prepared before the run, because the script relies on the first unit's skills, the worn
 * band's remaining time and the order of the category tabs. The settings are read back only after
 * the script has signed out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/tasks/FileTime.h"
#include "game/model/StatManager.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/ShopScenario.h"

namespace qlx::test::e2e_shop_buy_test {
namespace {

using testpeer::LobbyScenario;
using testpeer::ShopScenario;

// One day in file time's 100 ns steps: 24 x 3,600 x 10,000,000.
constexpr int64_t kShopBuyDay = 864'000'000'000;

// A level-5 player with 600 money: two rifles and the ammunition into the cart; the level-8 heavy gun is
// refused with one popup; the banded hat over the blue band worn for 30 more days asks first; the preview
// turns; the check-out buys; out of the shop and signed out, so the config is saved.
const std::string kScript =
    std::string("# Shop cart and purchase.\n") + kTypedSignInAndPlay + R"(wait_top LocationScreen 30000
click LocationScreen/shopbutton
wait_top ShopScreen 10000
click pagetab0
click categorytab1
wait stuffgrid items == 5
expect stuffgrid item[0].value == 50001
expect stuffgrid item[4].value == 56001
click ShopScreen/stuffgrid#0
wait stuffgrid selected == 0
wait addbutton enabled == true
expect stuffstatus1 caption ~ "btn_ok"
dump shop_rifle
click addbutton
click addbutton
click categorytab2
wait stuffgrid items == 5
expect stuffgrid item[3].value == 49000
click ShopScreen/stuffgrid#3
wait stuffgrid selected == 3
wait addbutton enabled == true
click addbutton
wait incart shown == true
expect incart text ~ "Items in cart: 3, total "
click categorytab1
wait stuffgrid items == 5
click ShopScreen/stuffgrid#4
wait stuffgrid selected == 4
wait addbutton enabled == true
click addbutton
wait_top infoscreen
expect messagetext text ~ "None of your units can use this yet."
click yesbutton
wait_top ShopScreen
expect ShopScreen/incart text ~ "Items in cart: 3, total "
click pagetab1
click categorytab1
wait facegrid items >= 1
expect facegrid item[0].value == 830
click ShopScreen/facegrid#0
wait facegrid selected == 0
wait addbutton enabled == true
click addbutton
wait_top confirmscreen
expect messagetext text ~ "Banded hat replaces Blue band"
click yesbutton
wait_top ShopScreen
wait incart text ~ "Items in cart: 4, total "
click rotaterightbtn
frames 3
screenshot shop_tryon
click checkoutbutton
wait_top CheckOutScreen
# The totals after their labels; each row names its item.
expect cashlabel text == "Your money:"
expect costlabel text == "Total cost:"
expect cartlist items == 3
expect cartlist item[0].text == "Light rounds"
expect cartlist item[1].text == "Assault rifle"
expect cartlist item[2].text == "Banded hat"
screenshot shop_checkout
click buybutton
wait_top LocationScreen 10000
screenshot shop_after_buy
click LocationScreen/quitbutton
wait_top confirmscreen
click top/yesbutton
wait_top LoginScreen 30000
exit 0
)";

TEST(E2eShopBuyGl, FillsTheCartRefusesAsksBuysAndRemembersTheFavourites) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<ShopScenario>());
  // The run took over the scenario by unique_ptr, so it is reached through the run from here on.
  // The buying variant and the knobs have to be set before Run plays the script.
  ShopScenario& scenario = run.Scenario<ShopScenario>();
  scenario.UseBuyingVariant(static_cast<int64_t>(GetFileTimeNow(true)) + 30 * kShopBuyDay);
  // Starting from the scenario's current knobs keeps their other values; only unitStats is
  // replaced.
  LobbyScenario::LobbyKnobs knobs = scenario.GetLobbyKnobs();
  knobs.unitStats = [](size_t slot, StatManager& stats) {
    // Only slot 0 gets 50 in every skill; the callback leaves the other units' stats alone.
    if (slot == 0) stats.skills.fill(50);
  };
  scenario.SetKnobs(knobs);
  // A recent purchase, so that the favourites category leads the items.
  const int64_t now = static_cast<int64_t>(GetFileTimeNow(true));
  // The script takes the rifles from categorytab1 and the ammunition from categorytab2, which
  // counts on the favourites standing at categorytab0. The script does not buy 52001, so this
  // entry cannot be mistaken for the ids looked for at the end.
  ASSERT_TRUE(run.WriteStorageFile("Alpha1.cfg", R"(<userconfig>
    <screen_description_welcome>1</screen_description_welcome>
    <screen_description_lp_gamelist>1</screen_description_lp_gamelist>
    <screen_description_lp_newgame>1</screen_description_lp_newgame>
    <screen_description_lp_units>1</screen_description_lp_units>
    <screen_description_lp_clan>1</screen_description_lp_clan>
    <screen_description_lp_rank>1</screen_description_lp_rank>
    <screen_description_lp_location>1</screen_description_lp_location>
    <shopfavourite>
      <proto id="52001" date=")" + std::to_string(now - kShopBuyDay) +
                                                     R"(" />
    </shopfavourite>
</userconfig>
)"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  std::vector<std::string> shop;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    const std::string id = entry.IdText();
    if (id == "112" || id == "113" || id == "201") shop.push_back(ClientRun::RequestLine(entry));
  }
  // Ammunition x1 and rifles x2, no ability, units 7701 to 7703, the banded hat (830) in unit 0's layer 8.
  std::string body =
      "113: 02 00 68 BF 01 00 51 C3 02 00 00 00"
      " 15 1E 00 00 00 00 00 00 16 1E 00 00 00 00 00 00 17 1E 00 00 00 00 00 00";
  // The looks are 39 words, 13 layers for each of the 3 units; these 8 are layers 0 to 7 of the
  // first unit.
  for (int32_t i = 0; i < 8; ++i) body += " 00 00";
  // 830 is 0x033E, sent low byte first.
  body += " 3E 03";
  // The first unit has 4 layers left and the other two 13 each: 4 + 26 = 30.
  for (int32_t i = 0; i < 30; ++i) body += " 00 00";
  // The leading 02 00 counts kinds, not pieces: 49000 once and 50001 twice. The ammunition stands
  // first although the rifles were added first, and the refused gun 56001 does not appear. The
  // single 112 fits the one visit to the shop.
  EXPECT_EQ(shop, (std::vector<std::string>{"112: ", body, "201: FF FF"}));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  const std::string settings = run.StorageText("Alpha1.cfg");
  EXPECT_NE(settings.find("<shopfavourite>"), std::string::npos) << settings;
  // The file written before the run named 52001 alone, so this id and the next were added during
  // the run.
  EXPECT_NE(settings.find("id=\"50001\""), std::string::npos) << settings;
  EXPECT_NE(settings.find("id=\"49000\""), std::string::npos) << settings;
  for (const char* picture : {"shop_tryon.png", "shop_after_buy.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_shop_buy_test
