#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/DumpBoxes.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/support/Display.h"
#include "tools/testpeer/GambleScenario.h"

namespace qlx::test::e2e_gamble_presets_test {
namespace {

using testpeer::GambleScenario;

// The second page with the modified rifle in the art slot, a gamble by money and one by coin; the first
// page, where preset 1 misses a sniper rifle the shop sells and the purchase is confirmed (the player data
// brings it into the storage and gives unit 0 its pistol back); preset 2 saved from the right button.
const std::string kScript = std::string("# Gamble and equipment presets.\n") + kTypedSignInAndPlay +
                            R"(wait_top LocationScreen 30000
click LocationScreen/unitsbutton
wait LocationScreen/openinventorybtn shown == true
click LocationScreen/openinventorybtn
wait_top UnitStorageScreen
expect pagebutton2 shown == true
click pagebutton2
wait pagebutton2 enabled == false
expect storagegrid item[0].value == 9207
rclick UnitStorageScreen/storagegrid#0
wait artranklabel text == "Rank 3, the orange bar"
expect top/chance1/value text ~ "%"
expect top/chance2/value text ~ "%"
expect top/chance3/value text ~ "%"
expect trycost caption ~ "#{ec}"
expect startgamblebutton enabled == true
expect coinvalue text ~ "2x"
dump gamble_ready
screenshot gamble_ready
click startgamblebutton
wait cashvalue text ~ "19920" 20000
wait page2 enabled == true 20000
expect artranklabel text ~ "Rank 4"
screenshot gamble_result
click switch2
expect trycost caption == "#{gamblecoin}"
expect startgamblebutton enabled == true
frames 5
screenshot gamble_coin_ready
click startgamblebutton
wait coinvalue text ~ "1x" 20000
wait page2 enabled == true 20000
expect artranklabel text ~ "Rank 5"
click pagebutton1
wait pagebutton1 enabled == false
click presetloadbtn1
wait_top confirmscreen
expect messagetext text == "Items the preset misses: 1, for 300 in all. Buy them?"
click yesbutton
wait_top UnitStorageScreen
wait storagegrid item[3].value == 9501
expect inventorycountvalue text == "1/12"
rclick presetloadbtn2
wait_top confirmscreen
click yesbutton
wait_top UnitStorageScreen
screenshot presets_saved
click closebutton
wait_top LocationScreen
exit 0
)";

// Preset 1 of unit 0: a sniper rifle (52001) in weapon slot 1 that neither container holds.
constexpr char kSeededConfig[] = R"(<userconfig>
    <screen_description_welcome>1</screen_description_welcome>
    <screen_description_storage>1</screen_description_storage>
    <screen_description_lp_gamelist>1</screen_description_lp_gamelist>
    <screen_description_lp_newgame>1</screen_description_lp_newgame>
    <screen_description_lp_units>1</screen_description_lp_units>
    <screen_description_lp_clan>1</screen_description_lp_clan>
    <screen_description_lp_rank>1</screen_description_lp_rank>
    <screen_description_lp_location>1</screen_description_lp_location>
    <equipfavourite>
      <unit>
        <preset>
          <proto id="52001" b0="0" b1="0" b2="0" b3="0" b4="0" m0="0" m1="0" m2="0" />
          <slot>0</slot>
          <slot>52001</slot>
          <slot>0</slot>
        </preset>
      </unit>
    </equipfavourite>
</userconfig>
)";

// "/gambleart 9207 <mode>" to the empty channel key.
std::string GambleLineHex(char mode) {
  return std::string(
             "00 00 11 00 2F 00 67 00 61 00 6D 00 62 00 6C 00 65 00 61 00 72 00 74 00 20 00 39 00 32 00 "
             "30 00 37 00 20 00 ") +
         (mode == '0' ? "30" : "31") + " 00";
}

// One sniper rifle 52001 for the units 7701, 7702 and 7703, no abilities, no outfit changes.
std::string PurchaseHex() {
  std::string body =
      "01 00 21 CB 01 00 00 00 15 1E 00 00 00 00 00 00 16 1E 00 00 00 00 00 00 17 1E 00 00 00 00 00 00";
  for (int32_t i = 0; i < 78; ++i) body += " 00";
  return body;
}

// The arrangement after loading preset 1: the storage (owner 77, capacity 20) with the rifle 9207 (rank
// 5: modifications 13, 1, 3), the coin 9401, the medikit 9206 and the pistol 9101 the preset does not
// name; three units with empty slots and backpacks 7701..7703 of 12.
std::string ArrangementHex() {
  const std::string zeros8 = "00 00 00 00 00 00 00 00";
  const std::string noUpgrades = "00 00 00 00 00 00 00 00 00 00";
  std::string body = "4D 00 00 00 00 00 00 00 14 00 04 00";
  body += " F7 23 00 00 00 00 00 00 51 C3 01 00 96 00 " + noUpgrades + " 0D 01 03";
  body += " B9 24 00 00 00 00 00 00 CA 00 01 00 00 00 00 00";
  body += " F6 23 00 00 00 00 00 00 21 4E 01 00 00 00";
  body += " 8D 23 00 00 00 00 00 00 91 E2 01 00 64 00 " + noUpgrades + " 00 00 00";
  for (const char* unit : {"15", "16", "17"})
    body += " " + zeros8 + " " + zeros8 + " " + zeros8 + " " + unit + " 1E 00 00 00 00 00 00 0C 00 00 00";
  return body;
}

// The rank line's glyphs end at least four pixel rows above the first of the slot machine's lights below
// them (anything drawn under the line within 20 pixels of its box's sides).
void CheckRankLineClearOfLights(const ClientRun& run) {
  const std::optional<JsonValue> dump = run.Dump("gamble_ready");
  const std::optional<ScreenshotPixels> shot = ScreenshotPixels::Load(run.Artifacts() + "/gamble_ready.png");
  ASSERT_TRUE(dump && shot);
  const std::optional<ScreenshotPixels::Box> line = ComponentBox(*dump, "UnitStorageScreen", "artranklabel");
  ASSERT_TRUE(line);
  // The page's ground, beside the centred text.
  const ScreenshotPixels::Rgb ground = shot->At(line->left + 1, line->top + 1);
  const auto drawn = [&](int32_t x, int32_t y) { return shot->At(x, y) != ground; };
  std::optional<int32_t> textBottom;
  for (int32_t y = line->top; y < line->bottom; ++y) {
    for (int32_t x = line->left; x < line->right; ++x) {
      if (drawn(x, y)) textBottom = y;
    }
  }
  ASSERT_TRUE(textBottom);
  std::optional<int32_t> lightsTop;
  for (int32_t y = *textBottom + 1; y < *textBottom + 40 && !lightsTop; ++y) {
    for (int32_t x = line->left - 20; x < line->right + 20 && !lightsTop; ++x) {
      if (drawn(x, y)) lightsTop = y;
    }
  }
  ASSERT_TRUE(lightsTop);
  EXPECT_GE(*lightsTop - *textBottom - 1, 4)
      << "the rank line ends at " << *textBottom << ", a light begins at " << *lightsTop;
}

TEST(E2eGamblePresetsGl, GambleByMoneyAndCoinThenBuyAndSavePresets) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<GambleScenario>());
  ASSERT_TRUE(run.WriteStorageFile("Alpha1.cfg", kSeededConfig));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  std::vector<std::string> lines;
  std::vector<uint16_t> order;
  std::vector<std::string> arrangements;
  std::vector<std::string> purchases;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (entry.id == 204 && entry.bodyHex.rfind("00 00 11 00 2F 00 67", 0) == 0)
      lines.push_back(entry.bodyHex);
    if (entry.id == 209 || entry.id == 113) order.push_back(*entry.id);
    if (entry.id == 209) arrangements.push_back(entry.bodyHex);
    if (entry.id == 113) purchases.push_back(entry.bodyHex);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{GambleLineHex('0'), GambleLineHex('1')}));
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), 209);
  EXPECT_EQ(purchases, (std::vector<std::string>{PurchaseHex()}));
  ASSERT_FALSE(arrangements.empty());
  EXPECT_EQ(arrangements.front(), ArrangementHex());
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  // Preset 2 of unit 0 (the pistol the player data gave back) went to the nick's settings file.
  const std::string saved = run.StorageText("Alpha1.cfg");
  const size_t first = saved.find("<preset>");
  const size_t second = saved.find("<preset>", first + 1);
  ASSERT_NE(second, std::string::npos) << saved;
  EXPECT_LT(saved.find("<proto id=\"58001\"", second), saved.find("</preset>", second)) << saved;
  EXPECT_LT(saved.find("<proto id=\"52001\"", first), second) << saved;

  for (const char* picture :
       {"gamble_ready.png", "gamble_result.png", "gamble_coin_ready.png", "presets_saved.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_TRUE(run.HasArtifact("gamble_ready.json"));
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  CheckRankLineClearOfLights(run);
}

}  // namespace
}  // namespace qlx::test::e2e_gamble_presets_test
