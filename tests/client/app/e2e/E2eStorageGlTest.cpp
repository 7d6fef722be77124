#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/DumpBoxes.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/support/Display.h"
#include "tools/testpeer/StorageScenario.h"

namespace qlx::test::e2e_storage_test {
namespace {

using testpeer::StorageScenario;

// Into the lobby, the storage from its button (the help first), a click on the market medikit that picks
// nothing, the rifle picked up, held over each grid (the backpack's cell under it and the slots show where it
// fits) and put back, dropped on a line of the backpack and back, the rifle dragged into the first weapon
// slot, the ammunition filter, the pistol moved into the storage with the right button, the next unit,
// closing; then the storage again without help and with the filter kept.
const std::string kScript =
    std::string("# The storage screen.\n") + kTypedSignInAndPlay + R"(wait_top LocationScreen 30000
click LocationScreen/unitsbutton
wait LocationScreen/openinventorybtn shown == true
click LocationScreen/openinventorybtn
wait_top HintScreen
click okbutton
wait_top UnitStorageScreen
expect pagebutton1 text == "Slots"
expect pagebutton2 text == "Gamble"
expect presettitle text == "Presets:"
expect slotlegend text ~ "weapon 1"
expect inventorycountvalue text == "1/12"
expect storagecountvalue text == "8/20"
# Each value of the two rows under the grids after its label.
expect inventoryweightlabel text == "Weight:"
expect inventorycountlabel text == "Items:"
expect storageweightlabel text == "Weight:"
expect storagecountlabel text == "Items:"
expect storagegrid item[7].value == 9208
dump storage_open
screenshot storage_open
hover UnitStorageScreen/storagegrid#0
sleep 400
screenshot storage_hint
click UnitStorageScreen/storagegrid#7
frames 3
expect storagegrid items == 8
expect storagegrid item[7].value == 9208
click UnitStorageScreen/storagegrid#0
frames 3
screenshot storage_held
hover UnitStorageScreen/inventorygrid#0
frames 3
dump storage_held_cell
screenshot storage_held_cell
hover UnitStorageScreen/inventorygrid
frames 3
screenshot storage_held_over_inventory
hover UnitStorageScreen/storagegrid
frames 3
screenshot storage_held_over_storage
click UnitStorageScreen/storagegrid#0
frames 3
expect storagegrid items == 8
# The rifle dropped on the line between the backpack's first two cells, halfway, goes into the first;
# and back.
drag UnitStorageScreen/storagegrid#0 UnitStorageScreen/inventorygrid#0@65,0
wait inventorycountvalue text == "2/12"
expect storagecountvalue text == "7/20"
expect inventorygrid item[0].value == 9201
drag UnitStorageScreen/inventorygrid#0 UnitStorageScreen/storagegrid#0
wait inventorycountvalue text == "1/12"
expect storagecountvalue text == "8/20"
drag UnitStorageScreen/storagegrid#0 UnitStorageScreen/weaponslot1
wait inventorycountvalue text == "2/12"
expect storagecountvalue text == "7/20"
expect weaponslot1 hint ~ "Assault rifle"
click kindbtn5
wait storagetitle text ~ "Ammunition"
expect storagegrid items == 2
rclick UnitStorageScreen/inventorygrid#0
wait inventorycountvalue text == "1/12"
expect storagecountvalue text == "8/20"
click nextunitbutton
wait inventorycountvalue text == "0/12"
frames 3
dump storage_next_unit
screenshot storage_next_unit
click closebutton
wait_top LocationScreen
click LocationScreen/openinventorybtn
wait_top UnitStorageScreen
expect storagetitle text ~ "Ammunition"
frames 5
screenshot storage_reopened
expect_no_log "Error: "
exit 0
)";

// The 209 written out: the storage (owner 77, capacity 20) with the ammunition 9202 (40) and 9203 (30),
// the silencer 9204, the armour 9205, the medikit 9206, the modified rifle 9207, the market medikit 9208
// (2) and the pistol 9101; unit 0 with the rifle 9201 in slot 1 and in its backpack; unit 1 empty; unit 2
// with twelve medikits.
std::string ExpectedArrangement() {
  const std::string zeros8 = "00 00 00 00 00 00 00 00";
  const std::string noUpgrades = "00 00 00 00 00 00 00 00 00 00";
  std::string body = "4D 00 00 00 00 00 00 00 14 00 08 00";
  body += " F2 23 00 00 00 00 00 00 68 BF 28 00 00 00";
  body += " F3 23 00 00 00 00 00 00 68 BF 1E 00 00 00";
  body += " F4 23 00 00 00 00 00 00 6E C3 01 00 00 00";
  body += " F5 23 00 00 00 00 00 00 11 27 01 00 50 00 00 00 00";
  body += " F6 23 00 00 00 00 00 00 21 4E 01 00 00 00";
  body += " F7 23 00 00 00 00 00 00 51 C3 01 00 96 00 " + noUpgrades + " 03 00 00";
  body += " F8 23 00 00 00 00 00 00 21 4E 02 00 00 00";
  body += " 8D 23 00 00 00 00 00 00 91 E2 01 00 64 00 " + noUpgrades + " 00 00 00";
  body += " " + zeros8 + " F1 23 00 00 00 00 00 00 " + zeros8;
  body += " 15 1E 00 00 00 00 00 00 0C 00 01 00";
  body += " F1 23 00 00 00 00 00 00 51 C3 01 00 96 00 " + noUpgrades + " 00 00 00";
  body += " " + zeros8 + " " + zeros8 + " " + zeros8;
  body += " 16 1E 00 00 00 00 00 00 0C 00 00 00";
  body += " " + zeros8 + " " + zeros8 + " " + zeros8;
  body += " 17 1E 00 00 00 00 00 00 0C 00 0C 00";
  const char* medikitIds[] = {"55", "56", "57", "58", "59", "5A", "5B", "5C", "5D", "5E", "5F", "60"};
  for (const char* low : medikitIds)
    body += std::string(" ") + low + " 24 00 00 00 00 00 00 21 4E 01 00 00 00";
  return body;
}

// The selected unit's marker: its gold ring and the dark rims either side of it.
constexpr ScreenshotPixels::Rgb kMarkerGold = {255, 206, 40};

// The box grown by n pixels on every side.
ScreenshotPixels::Box Grown(const ScreenshotPixels::Box& box, int32_t n) {
  return {box.left - n, box.top - n, box.right + n, box.bottom + n};
}

// Pixels of a portrait that a figure draws: far from the portrait's slate plate (0x303848) and not the
// marker's.
int32_t FigurePixels(const ScreenshotPixels& shot, const ScreenshotPixels::Box& portrait) {
  return shot.Count(portrait, [](const ScreenshotPixels::Rgb& p) {
    if (p == kMarkerGold || p == ScreenshotPixels::Rgb{40, 28, 0}) return false;
    return std::abs(p[0] - 0x30) + std::abs(p[1] - 0x38) + std::abs(p[2] - 0x48) > 90;
  });
}

// The shot's portraits: each draws a figure (the second and third units wear no outfit pictures and stand
// as the neutral figure), and the marker's ring lies round the selected one only.
void CheckPortraits(const ClientRun& run, const std::string& name, int32_t selected) {
  const std::optional<JsonValue> dump = run.Dump(name);
  const std::optional<ScreenshotPixels> shot = ScreenshotPixels::Load(run.Artifacts() + "/" + name + ".png");
  ASSERT_TRUE(dump && shot) << name;
  for (int32_t i = 0; i < 3; ++i) {
    const std::optional<ScreenshotPixels::Box> portrait =
        ComponentBox(*dump, "UnitStorageScreen", "icon" + std::to_string(i + 1));
    ASSERT_TRUE(portrait) << name << " icon" << i + 1;
    EXPECT_GT(FigurePixels(*shot, *portrait), 150) << name << ": portrait " << i + 1 << " draws no figure";
    const int32_t gold =
        shot->Count(Grown(*portrait, 3), [](const ScreenshotPixels::Rgb& p) { return p == kMarkerGold; });
    if (i == selected)
      EXPECT_GT(gold, 400) << name << ": no marker round portrait " << i + 1;
    else
      EXPECT_EQ(gold, 0) << name << ": the marker's gold on portrait " << i + 1;
  }
}

// The held item over the backpack's first cell: that cell alone turns green (the item fits there). The
// green pixels of the backpack's panel fill most of one cell of 130 × 65 at the panel's left.
void CheckHeldCell(const ClientRun& run) {
  const std::optional<JsonValue> dump = run.Dump("storage_held_cell");
  const std::optional<ScreenshotPixels> shot =
      ScreenshotPixels::Load(run.Artifacts() + "/storage_held_cell.png");
  ASSERT_TRUE(dump && shot);
  const std::optional<ScreenshotPixels::Box> panel = ComponentBox(*dump, "UnitStorageScreen", "inventory");
  ASSERT_TRUE(panel);
  ScreenshotPixels::Box green{panel->right, panel->bottom, panel->left, panel->top};
  int32_t count = 0;
  for (int32_t y = panel->top; y < panel->bottom; ++y) {
    for (int32_t x = panel->left; x < panel->right; ++x) {
      const ScreenshotPixels::Rgb p = shot->At(x, y);
      if (p[1] <= p[0] + 60 || p[1] <= p[2] + 40) continue;
      ++count;
      green = {std::min(green.left, x), std::min(green.top, y), std::max(green.right, x + 1),
               std::max(green.bottom, y + 1)};
    }
  }
  EXPECT_GT(count, 3000);
  EXPECT_LE(green.right - green.left, 130);
  EXPECT_LE(green.bottom - green.top, 65);
  EXPECT_LE(green.left - panel->left, 2);
}

TEST(E2eStorageGl, EquipFilterMoveAndCloseSendOneArrangement) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<StorageScenario>());
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  std::vector<std::string> arrangements;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (entry.id == 209) arrangements.push_back(entry.bodyHex);
  }
  EXPECT_EQ(arrangements, (std::vector<std::string>{ExpectedArrangement()}));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  for (const char* picture : {"storage_open.png", "storage_held_over_inventory.png",
                              "storage_held_over_storage.png", "storage_reopened.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  CheckHeldCell(run);
  CheckPortraits(run, "storage_open", 0);
  CheckPortraits(run, "storage_next_unit", 1);
}

}  // namespace
}  // namespace qlx::test::e2e_storage_test
