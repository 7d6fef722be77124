/*
 * Checks that a recording battle view and the pictures it creates write to one shared call log, so
 * the order of calls across objects can be compared as a single list. The test drives the port
 * found through the registry and reads the results from the installed view. A second case covers
 * the registry without a view, where the port still exists but its factory calls return null.
 */
#include "tests/support/battle/RecordingBattleView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/battle/BattleViewPort.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitOutfit.h"

namespace qlx::test {
namespace {

const UnitOutfit& NoOutfit() {
  static const UnitOutfit outfit;
  return outfit;
}
const UnitEquipmentSummary& NoSummary() {
  static const UnitEquipmentSummary summary;
  return summary;
}

TEST(RecordingBattleView, OneLogForThePortAndItsPictures) {
  auto view = RecordingBattleView::Install(20, 20);
  BattleViewPort& port = BattleViewRegistry::Get();
  port.PlaySound("/sound/leave.ogg");
  {
    // The inner scope makes the release of both pictures part of the log. Locals are destroyed in
    // reverse order, so unit1 is released before trap1.
    IntrusivePtr<VisualTrapBase> trap = port.CreateVisualTrap("/-object/trap/placed-mine.xml", 0xFFFFFF00u);
    IntrusivePtr<VisualUnitBase> unit = port.CreateVisualUnit(NoOutfit(), NoSummary(), 1);
    unit->MoveTo(CellPoint(3, 4), -1);
    trap->SetCell(CellPoint(-1, -1));
    unit->SetHealth(0.6f);
    port.PlaceOnCell(port.BuildGhostFace(NoOutfit(), 0, std::vector<int32_t>{14, 15}), CellPoint(3, 4), 6);
    unit->PlayNodeEffect(0);
  }
  port.AddToRoot(port.BuildGhostFace(NoOutfit(), 1, std::nullopt));
  EXPECT_EQ(
      view->Calls(),
      (std::vector<std::string>{
          "PlaySound /sound/leave.ogg", "CreateVisualTrap trap1 /-object/trap/placed-mine.xml 0xFFFFFF00",
          "CreateVisualUnit unit1 1", "unit1.MoveTo (3,4) -1", "trap1.SetCell (-1,-1)", "unit1.SetHealth 0.6",
          "BuildGhostFace 0 {14,15}", "PlaceOnCell (3,4) 6", "unit1.PlayNodeEffect 0", "unit1.released",
          "trap1.released", "BuildGhostFace 1", "AddToRoot"}));
  EXPECT_EQ(view->ghosts.size(), 2u);
  // Both ghosts are recorded, but only the first went through PlaceOnCell; the second was added to
  // the root.
  EXPECT_EQ(view->placed.size(), 1u);
  EXPECT_EQ(view->sounds, (std::vector<std::string>{"/sound/leave.ogg"}));
}

TEST(RecordingBattleView, TheNullPortMakesNothing) {
  BattleViewPort& port = BattleViewRegistry::Get();
  // The null results hold only while no view is registered, so stop here if one is still
  // installed.
  ASSERT_FALSE(BattleViewRegistry::HasView());
  EXPECT_EQ(port.CreateVisualUnit(NoOutfit(), NoSummary(), 1), nullptr);
  EXPECT_EQ(port.CreateVisualTrap("/-object/trap/placed-mine.xml", 0xFFFF0000u), nullptr);
  EXPECT_EQ(port.BuildGhostFace(NoOutfit(), 1, std::vector<int32_t>{14}), nullptr);
  EXPECT_EQ(port.CreateHealthBar(0.5f), nullptr);
}

}  // namespace
}  // namespace qlx::test
