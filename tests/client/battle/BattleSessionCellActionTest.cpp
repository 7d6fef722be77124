/*
 * Drives the session's single entry point for clicks on a map cell and compares the requests it
 * sends, byte for byte, with the state it leaves. What a click does depends on the action mode,
 * the selected unit, what lies on the cell, and any lock, hold or popup in force. A table runs one
 * click per case on a freshly drawn field, and a separate test follows the pets after a map mark.
 * Setup must come after the field is drawn, since drawing resets the mode, the item and the
 * recorded requests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualPet.h"
#include "client/battle/VisualPetManager.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/screen/ShowInfoPopup.h"
#include "game/battle/GameUnit.h"
#include "game/battle/MapItem.h"
#include "game/model/GameContainer.h"
#include "game/model/PlayerItem.h"
#include "game/model/Stuff.h"
#include "tests/client/battle/MovesFixture.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test {
namespace {

using SentList = std::vector<std::string>;

// Unit ids travel as eight little-endian bytes: 7701 is 0x1E15, hence 15 1E. These are macros
// because adjacent string literals can then be joined into one expected request.
#define U7701 "15 1E 00 00 00 00 00 00"
#define U7702 "16 1E 00 00 00 00 00 00"

int64_t CellActionNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

// Own units 7701 at (4, 4) (3 move, 5 common points, selected) and 7702 at (7, 5), the enemy's 8801 at
// (15, 6) on a free 20 × 8 map; the own turn, the distance wave of 7701 built, the preview valid.
class BattleSessionCellAction : public MovesFixture {
 protected:
  void DrawField() {
    DrawBattle(
        {"....................", "....................", "....................", "....................",
         "....................", "....................", "....................", "...................."},
        {{.id = 7701, .cell = CellPoint(4, 4)},
         {.id = 7702, .cell = CellPoint(7, 5)},
         {.id = 8801, .owner = kEnemyPlayer, .cell = CellPoint(15, 6)}},
        {{.id = 6001, .team = kEnemyTeam, .cell = CellPoint(6, 4)},
         {.id = 6002, .team = kEnemyTeam, .cell = CellPoint(16, 4)}});
    // The id is written directly instead of calling SelectUnit, so no selection lock gets in the
    // way of the click.
    Session().selectedUnitId = 7701;
    BuildRouteFinder(CellPoint(4, 4));
    Session().routePreviewValid = true;
    Session().actionMode = 0;
    Session().actionItemProto = 0;
    // Clearing comes last, so that nothing sent while the field was being built is counted as the
    // click's request.
    Requests().clear();
  }

  // The item id and the prototype are separate numbers: requests for a medikit name the item id,
  // those for a weapon the prototype.
  static void Give(int64_t unitId, uint16_t proto, int64_t itemId, int16_t count = 1) {
    auto stuff = MakeIntrusive<Stuff>();
    stuff->SetPrototype(proto);
    stuff->id = itemId;
    stuff->count = count;
    UnitOf(unitId)->GetContainer()->Add(stuff);
  }
  // The weapon mode of the assault rifle 50001 with 30 rounds of its ammunition.
  static void ArmRifle() {
    Give(7701, 50001, 5001);
    Give(7701, 49000, 4900, 30);
    Session().actionMode = 2;
    Session().actionItemProto = 50001;
  }
};

TEST_F(BattleSessionCellAction, OneTableOfClicks) {
  // The fields up to fromRoute are the click, the rest is the expected outcome. A set fromRoute
  // stands for the call a follower makes on arrival, and textHold expects a refusal text that
  // holds the packet queue.
  struct Case {
    const char* name;
    std::function<void(BattleSessionCellAction&)> setUp;
    CellPoint cell;
    bool left;
    bool fromRoute;
    SentList requests;
    int32_t modeAfter;
    int64_t selectedAfter;
    bool followerAfter;
    bool textHold;
  };
  const auto none = [](BattleSessionCellAction&) {};
  const auto follower = [](BattleSessionCellAction&) {
    // An empty route is enough here: the session only has to see that a follower exists.
    Session().pendingAction = MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{}, false);
  };
  // The walk requests end with the cell of the first step, not the target: 05 03 is (5, 3) on the
  // way from (4, 4) to (6, 2).
  const Case cases[] = {
      {"a free cell walks", none, {6, 2}, true, false, {"509: " U7701 " FF 01 05 03"}, 0, 7701, true, false},
      {"left click under the input lock",
       [](BattleSessionCellAction&) { Session().LockInput(1000); },
       {6, 2},
       true,
       false,
       {},
       0,
       7701,
       false,
       false},
      {"right click under the input lock cancels the walk",
       [&](BattleSessionCellAction& f) {
         // A right click gets through the lock where a left click is ignored. It drops both the
         // follower and mode 2 but keeps the unit selected.
         follower(f);
         Session().LockInput(1000);
         Session().actionMode = 2;
       },
       {6, 2},
       false,
       false,
       {},
       0,
       7701,
       false,
       false},
      {"a popup on top",
       [](BattleSessionCellAction&) {
         UseSamplePopupLayouts();
         ShowInfoPopup(u"Saved.", 1);
       },
       {6, 2},
       true,
       false,
       {},
       0,
       7701,
       false,
       false},
      {"map mark, left",
       [](BattleSessionCellAction&) { Session().actionMode = 5; },
       {6, 2},
       true,
       false,
       {"526: 06 00 02 00"},
       0,
       7701,
       false,
       false},
      {"map mark, right",
       [](BattleSessionCellAction&) { Session().actionMode = 5; },
       {6, 2},
       false,
       false,
       {},
       0,
       7701,
       false,
       false},
      {"satellite level 1",
       [this](BattleSessionCellAction&) {
         // The 527 body holds the clan feature's number, two unit ids and a cell. The satellite
         // fills in the cell and leaves both ids zero, while the teleport further down does the
         // reverse. At level 0 nothing is sent and mode 8 stays on.
         own->clanFeatures.pairs[5].level = 1;
         Session().actionMode = 8;
       },
       {6, 2},
       true,
       false,
       {"527: 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 06 00 02 00"},
       0,
       7701,
       false,
       false},
      {"satellite level 0 keeps the mode",
       [](BattleSessionCellAction&) { Session().actionMode = 8; },
       {6, 2},
       true,
       false,
       {},
       8,
       7701,
       false,
       false},
      {"teleport level 2 with 7 common points at 3.16",
       [this](BattleSessionCellAction&) {
         own->clanFeatures.pairs[6].level = 2;
         // From (4, 4) to (7, 5) the distance is the root of 9 + 1, about 3.16. Seven common
         // points pay for it, but the field's default of 5 does not, as the next case shows, and
         // there mode 6 stays on for another try.
         UnitOf(7701)->GetState().commonActionPoints = 7;
         Session().actionMode = 6;
       },
       {7, 5},
       true,
       false,
       {"527: 06 " U7701 " " U7702 " 00 00 00 00"},
       0,
       7701,
       false,
       false},
      {"teleport level 2 with 5 common points",
       [this](BattleSessionCellAction&) {
         own->clanFeatures.pairs[6].level = 2;
         Session().actionMode = 6;
       },
       {7, 5},
       true,
       false,
       {},
       6,
       7701,
       false,
       false},
      {"right click with a follower", follower, {6, 2}, false, false, {}, 0, 7701, false, false},
      {"right click without a follower deselects", none, {6, 2}, false, false, {}, 0, 0, false, false},
      {"another own unit is selected", none, {7, 5}, true, false, {}, 0, 7702, false, false},
      {"the own cell opens no request", none, {4, 4}, true, false, {}, 0, 7701, false, false},
      {"a bag on the own cell is opened",
       [](BattleSessionCellAction&) { Place("bag", CellPoint(4, 4), 9100); },
       {4, 4},
       true,
       false,
       {"515: " U7701 " 8C 23 00 00 00 00 00 00"},
       0,
       7701,
       false,
       false},
      {"medikit on a neighbour",
       [](BattleSessionCellAction&) {
         // (5, 5) touches (4, 4) diagonally and counts as a neighbour. The request names the
         // healer, the item id 5500 (7C 15) and the patient. Two cells away nothing is sent and
         // mode 4 is kept.
         UnitOf(7702)->MoveTo(CellPoint(5, 5), -1);
         Give(7701, 20001, 5500);
         Session().actionMode = 4;
         Session().actionItemProto = 20001;
       },
       {5, 5},
       true,
       false,
       {"522: " U7701 " 7C 15 00 00 00 00 00 00 " U7702},
       0,
       7701,
       false,
       false},
      {"medikit at distance 2",
       [](BattleSessionCellAction&) {
         UnitOf(7702)->MoveTo(CellPoint(6, 4), -1);
         Give(7701, 20001, 5500);
         Session().actionMode = 4;
         Session().actionItemProto = 20001;
       },
       {6, 4},
       true,
       false,
       {},
       4,
       7701,
       false,
       false},
      {"weapon on an enemy trap",
       [](BattleSessionCellAction&) { ArmRifle(); },
       {6, 4},
       true,
       false,
       {"520: " U7701 " 06 00 04 00 51 C3 00"},
       0,
       7701,
       false,
       false},
      {"weapon with concentration",
       [](BattleSessionCellAction&) {
         // The last byte of a shot carries the pending bonus as a bit: 7 gives 1, 12 gives 2, 16
         // gives 4, and no bonus gives 0. The two bytes before it are the weapon's prototype,
         // 50001 or 0xC351.
         ArmRifle();
         Session().pendingClanBonus = 7;
       },
       {6, 4},
       true,
       false,
       {"520: " U7701 " 06 00 04 00 51 C3 01"},
       0,
       7701,
       false,
       false},
      {"weapon with retaliation",
       [](BattleSessionCellAction&) {
         ArmRifle();
         Session().pendingClanBonus = 12;
       },
       {6, 4},
       true,
       false,
       {"520: " U7701 " 06 00 04 00 51 C3 02"},
       0,
       7701,
       false,
       false},
      {"weapon with marauder",
       [](BattleSessionCellAction&) {
         ArmRifle();
         Session().pendingClanBonus = 16;
       },
       {6, 4},
       true,
       false,
       {"520: " U7701 " 06 00 04 00 51 C3 04"},
       0,
       7701,
       false,
       false},
      {"weapon on an empty cell walks",
       [](BattleSessionCellAction&) { ArmRifle(); },
       {6, 2},
       true,
       false,
       {"509: " U7701 " FF 01 05 03"},
       2,
       7701,
       true,
       false},
      {"weapon out of range",
       [](BattleSessionCellAction&) { ArmRifle(); },
       {16, 4},
       true,
       false,
       {},
       0,
       7701,
       false,
       false},
      {"weapon with too few points",
       [](BattleSessionCellAction&) {
         // A refused shot, whether for range, points or ammunition, drops mode 2 back to 0. A
         // click on an empty cell is no shot at all, so it walks and keeps the mode.
         ArmRifle();
         UnitOf(7701)->GetState().commonActionPoints = 3;
       },
       {6, 4},
       true,
       false,
       {},
       0,
       7701,
       false,
       false},
      {"weapon without ammunition",
       [](BattleSessionCellAction&) {
         // ArmRifle is not used because it would also hand out the 30 rounds.
         Give(7701, 50001, 5001);
         Session().actionMode = 2;
         Session().actionItemProto = 50001;
       },
       {6, 4},
       true,
       false,
       {},
       0,
       7701,
       false,
       false},
      {"locked chest without the key",
       [](BattleSessionCellAction&) { Place("container-chest", CellPoint(5, 5), 9001, 1); },
       {5, 5},
       true,
       false,
       {},
       0,
       7701,
       false,
       true},
      {"locked chest with the key",
       [](BattleSessionCellAction&) {
         // The chest's last argument is 1, and an item of prototype 201 opens it. The request then
         // names the unit and the chest's id, 9001 or 29 23. Without the key a text is shown
         // instead.
         Place("container-chest", CellPoint(5, 5), 9001, 1);
         Give(7701, 201, 2010);
       },
       {5, 5},
       true,
       false,
       {"515: " U7701 " 29 23 00 00 00 00 00 00"},
       0,
       7701,
       false,
       false},
      {"a bag elsewhere walks onto it",
       [](BattleSessionCellAction&) {
         Place("bag", CellPoint(5, 5), 9100);
         // The distance wave was built before the bag was placed, so it is built again to take the
         // bag into account.
         BuildRouteFinder(CellPoint(4, 4));
       },
       {5, 5},
       true,
       false,
       {"509: " U7701 " FF 01 05 05"},
       0,
       7701,
       true,
       false},
      {"adjacent door",
       [](BattleSessionCellAction&) { Place("door", CellPoint(5, 4), 9200)->SetActionFlag(true); },
       {5, 4},
       true,
       false,
       {"514: " U7701 " 05 00 04 00"},
       0,
       7701,
       false,
       false},
      {"occupied door",
       [](BattleSessionCellAction&) {
         Place("door", CellPoint(5, 4), 9200)->SetActionFlag(true);
         // The enemy on the door's cell turns the same click into a refusal with a text, and no
         // request goes out.
         UnitOf(8801)->MoveTo(CellPoint(5, 4), -1);
       },
       {5, 4},
       true,
       false,
       {},
       0,
       7701,
       false,
       true},
      {"a distant chest walks next to it and acts at the end",
       [](BattleSessionCellAction&) {
         // The chest is out of reach, so the click starts a walk, and the opening is left to the
         // follower's final call.
         Place("container-chest", CellPoint(8, 2), 9001, 2);
         BuildRouteFinder(CellPoint(4, 4));
       },
       {8, 2},
       true,
       false,
       {"509: " U7701 " FF 01 05 03"},
       0,
       7701,
       true,
       false},
      {"during the hold after a text nothing walks",
       [](BattleSessionCellAction&) { Session().packetQueue.SetHoldUntil(CellActionNow() + 150); },
       {6, 2},
       true,
       false,
       {},
       0,
       7701,
       false,
       false},
      {"during the hold a shot is not sent either",
       [](BattleSessionCellAction&) {
         ArmRifle();
         // The hold ends at 150 ms rather than the 200 ms of a refusal text, so the two cannot be
         // confused below. A shot stopped by the hold keeps mode 2, unlike a refused one.
         Session().packetQueue.SetHoldUntil(CellActionNow() + 150);
       },
       {6, 4},
       true,
       false,
       {},
       2,
       7701,
       false,
       false},
      {"the follower's final call shoots at its own cell, not the hovered one",
       [](BattleSessionCellAction&) {
         ArmRifle();
         // The hover points somewhere else on purpose: the request must still carry (6, 4), the
         // cell passed in.
         Session().hoverCell = CellPoint(1, 1);
       },
       {6, 4},
       true,
       true,
       {"520: " U7701 " 06 00 04 00 51 C3 00"},
       0,
       7701,
       false,
       false},
  };
  for (const Case& c : cases) {
    DrawField();
    // Drawing the field does not touch the pending bonus, so it is reset here, or the bonus of one
    // case would mark the next case's shot.
    Session().pendingClanBonus = -1;
    c.setUp(*this);
    // The time is read after the setup and right before the click, so a refusal text must set the
    // hold to exactly this value plus 200.
    const int64_t before = CellActionNow();
    Session().OnCellAction(c.cell, c.left, c.fromRoute);
    EXPECT_EQ(Requests(), c.requests) << c.name;
    EXPECT_EQ(Session().actionMode, c.modeAfter) << c.name;
    EXPECT_EQ(Session().selectedUnitId, c.selectedAfter) << c.name;
    EXPECT_EQ(Session().pendingAction != nullptr, c.followerAfter) << c.name;
    EXPECT_EQ(Session().packetQueue.GetHoldUntil() == before + 200 && !Session().pendingAction, c.textHold)
        << c.name;
    if (c.name == std::string("a distant chest walks next to it and acts at the end") &&
        Session().pendingAction) {
      EXPECT_TRUE(Session().pendingAction->GetActAtEnd());
      // The route ends on the chest's own cell even though the unit stops beside it, which tells
      // the follower what to act on.
      EXPECT_EQ(Session().pendingAction->GetRoute().back(), CellPoint(8, 2));
    }
    // A follower left over would make the next right click cancel a walk instead of deselecting,
    // and a popup left on top would swallow the next click.
    Session().pendingAction = nullptr;
    GUIManager::Instance().PopAllScreens();
  }
}

// A map mark sends the own player's pet walking to the marked cell; other pets and a right click stay.
TEST_F(BattleSessionCellAction, AMapMarkSendsTheOwnPetToTheCell) {
  DrawField();
  Session().petManager = MakeIntrusive<qlx::VisualPetManager>();
  auto ownPet = MakeIntrusive<qlx::VisualPet>(kOwnPlayer, 1);
  auto enemyPet = MakeIntrusive<qlx::VisualPet>(kEnemyPlayer, 1);
  ownPet->StepTo(CellPoint(10, 2), -1);
  enemyPet->StepTo(CellPoint(12, 2), -1);
  // The enemy's pet is added first, so taking simply the first pet in the manager would fail the
  // test.
  Session().petManager->Add(enemyPet);
  Session().petManager->Add(ownPet);

  Session().actionMode = 5;
  Session().OnCellAction(CellPoint(6, 2), false, false);
  EXPECT_EQ(Requests(), SentList());
  EXPECT_TRUE(ownPet->GetPath().empty());

  // The right click has left the mark mode, so it must be set again before the left click.
  Session().actionMode = 5;
  Session().OnCellAction(CellPoint(6, 2), true, false);
  EXPECT_EQ(Requests(), SentList{"526: 06 00 02 00"});
  ASSERT_FALSE(ownPet->GetPath().empty());
  EXPECT_EQ(ownPet->GetPath().back(), CellPoint(6, 2));
  EXPECT_TRUE(enemyPet->GetPath().empty());
  Session().petManager = nullptr;
}

}  // namespace
}  // namespace qlx::test

#undef U7701
#undef U7702
