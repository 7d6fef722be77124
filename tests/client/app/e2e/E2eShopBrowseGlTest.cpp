/*
 * Plays a browsing session in the shop with a real client process against the test servers, then
 * checks the traces it left. The script's waits and expects cover the screens while they are up;
 * the test body covers what remains after the exit, such as the request journal, the log and the
 * pictures. The settings file has to be written before the run, since the script counts the
 * favourites from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/tasks/FileTime.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/DumpBoxes.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/support/Display.h"
#include "tools/testpeer/ShopScenario.h"

namespace qlx::test::e2e_shop_browse_test {
namespace {

using testpeer::ShopScenario;

// File times count in steps of 100 ns, so a day is 86,400 s times 10,000,000.
constexpr int64_t kShopTestDay = 864'000'000'000;

// Into the lobby, the shop from its button: the hot page with its three hot tabs, the message without its
// link and the discount; the upgrades of the weapons in mark order and a tile selected; the favourites;
// a hair colour and then a hat tried on on the looks page; the ability page, out of the shop and back in on
// the ability page.
const std::string kScript =
    std::string("# Shop browsing.\n") + kTypedSignInAndPlay + R"(wait_top LocationScreen 30000
click LocationScreen/shopbutton
wait_top ShopScreen 10000
expect pagetab3 enabled == false
expect categorytab0 shown == true
expect categorytab1 shown == true
expect categorytab2 shown == true
expect message shown == true
expect message text == "Welcome to the shop"
expect discountinfo shown == true
expect discountinfo text == "Discount 25%"
expect refinfo text == "Recruits: 0 of 0, earned 0"
expect cashvalue text ~ "600"
dump shop_hot
screenshot shop_hot
click pagetab0
click categorytab1
click subcategorybutton1
wait stuffgrid items == 3
expect message shown == false
expect stuffgrid item[0].value == 50040
expect stuffgrid item[1].value == 50030
expect stuffgrid item[2].value == 50020
click ShopScreen/stuffgrid#0
wait stuffgrid selected == 0
dump shop_stuff
screenshot shop_stuff
click icon2
frames 3
dump shop_unit2
screenshot shop_unit2
click icon1
frames 3
# The striped tile says why it is striped.
expect stuffgrid item[0].hint ~ "Red stripes: the selected unit cannot use this item."
hover ShopScreen/stuffgrid#0
sleep 400
screenshot shop_stripes_hint
click categorytab0
wait stuffgrid items == 2
expect stuffgrid item[0].value == 50001
expect stuffgrid item[1].value == 49000
click pagetab1
wait categorytab0 enabled == false
wait facegrid items == 4
expect facegrid item[0].value == 2000005
click ShopScreen/facegrid#0
wait facegrid selected == 0
click ShopScreen/facegrid#1
wait facegrid selected == 1
frames 5
dump shop_looks_hair
screenshot shop_looks_hair
click categorytab1
wait facegrid item[0].value == 830
click ShopScreen/facegrid#0
wait facegrid selected == 0
frames 5
dump shop_looks_hat
screenshot shop_looks_hat
click pagetab2
wait abilitygrid items == 3
click exitbutton
wait_top LocationScreen 10000
click LocationScreen/shopbutton
wait_top ShopScreen 10000
expect pagetab2 enabled == false
expect abilitygrid items == 3
screenshot shop_reopened
exit 0
)";

TEST(E2eShopBrowseGl, BrowsesThePagesLeavesAndReopensWhereItWasLeft) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<ShopScenario>());
  // Two recent purchases the shop sells and one a week old.
  const int64_t now = static_cast<int64_t>(GetFileTimeNow(true));
  // The help flags and the favourites share this file, so it is written whole. Of the three dates,
  // 52001 lies eight days back and has to drop out: the script expects two tiles under
  // categorytab0. It also expects 50001 ahead of 49000, though 49000 is the later purchase, so the
  // tiles do not stand newest first.
  ASSERT_TRUE(run.WriteStorageFile("Alpha1.cfg", R"(<userconfig>
    <screen_description_welcome>1</screen_description_welcome>
    <screen_description_lp_gamelist>1</screen_description_lp_gamelist>
    <screen_description_lp_newgame>1</screen_description_lp_newgame>
    <screen_description_lp_units>1</screen_description_lp_units>
    <screen_description_lp_clan>1</screen_description_lp_clan>
    <screen_description_lp_rank>1</screen_description_lp_rank>
    <screen_description_lp_location>1</screen_description_lp_location>
    <shopfavourite>
      <proto id="49000" date=")" + std::to_string(now - kShopTestDay) +
                                                     R"(" />
      <proto id="50001" date=")" + std::to_string(now - 2 * kShopTestDay) +
                                                     R"(" />
      <proto id="52001" date=")" + std::to_string(now - 8 * kShopTestDay) +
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
    // Other requests are left out, so only the order and bytes of these three ids matter.
    if (id == "112" || id == "113" || id == "201") shop.push_back(ClientRun::RequestLine(entry));
  }
  // The two 112 match the two clicks on shopbutton. The 113 between them has an empty body, as
  // nothing went into the cart. The script exits inside the shop, so no second 113 and 201 follow.
  EXPECT_EQ(shop, (std::vector<std::string>{"112: ", "113: ", "201: FF FF", "112: "}));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_EQ(run.LogText().find("Stream has unprocessed data"), std::string::npos);
  for (const char* picture :
       {"shop_hot.png", "shop_stuff.png", "shop_looks_hair.png", "shop_looks_hat.png", "shop_reopened.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));

  // The marker's gold ring stands round the second unit's portrait once it is chosen, not round the first.
  const std::optional<JsonValue> dump = run.Dump("shop_unit2");
  // The script takes the dump and this picture back to back, three frames after the click on
  // icon2, so the boxes of the one fit the pixels of the other.
  const std::optional<ScreenshotPixels> shot = ScreenshotPixels::Load(run.Artifacts() + "/shop_unit2.png");
  ASSERT_TRUE(dump && shot);
  // The box grows by 5 pixels a side to take in the ring: 100, 50, 140, 90 becomes 95, 45, 145,
  // 95. The colour must match exactly, so blended edge pixels do not count. The lambda
  // dereferences shot, which the assertion above has to secure first.
  const auto gold = [&shot](const ScreenshotPixels::Box& portrait) {
    const ScreenshotPixels::Box around{portrait.left - 5, portrait.top - 5, portrait.right + 5,
                                       portrait.bottom + 5};
    return shot->Count(around, [](const ScreenshotPixels::Rgb& p) {
      return p == ScreenshotPixels::Rgb{255, 206, 40};
    });
  };
  const std::optional<ScreenshotPixels::Box> first = ComponentBox(*dump, "ShopScreen", "icon1");
  const std::optional<ScreenshotPixels::Box> second = ComponentBox(*dump, "ShopScreen", "icon2");
  ASSERT_TRUE(first && second);
  EXPECT_GT(gold(*second), 600);
  // Zero is strict: a single pixel of the ring left round the first unit, or of the second's ring
  // reaching into this enlarged box, fails the test.
  EXPECT_EQ(gold(*first), 0);
}

}  // namespace
}  // namespace qlx::test::e2e_shop_browse_test
