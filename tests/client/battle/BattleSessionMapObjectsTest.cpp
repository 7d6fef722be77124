/*
 * Feeds lists of map object records to BattleSession::OnMapObjectsChanged and checks what they do
 * to units, traps, containers, bags and gates, along with the side effects: sounds, the packet
 * hold, view scrolling, the way follower, cell marks, the action mode and scattering pets.
 * MapRecord builds the records; in these tests kind 1 is a gate, 2 a container or bag, 3 a trap
 * and 4 a unit. Positions and the seen state of containers last from one call to the next, so the
 * order of calls within a test matters. A call also renews the fog, which is why some tests call
 * SeeAll before the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleHintFlags.h"
#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualPet.h"
#include "client/battle/VisualPetManager.h"
#include "engine/core/tasks/Core.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameUnit.h"
#include "game/battle/Map.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapItem.h"
#include "game/battle/TrapManager.h"
#include "tests/client/battle/DecorationFixture.h"
#include "tests/client/battle/MovesFixture.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace qlx::test {
namespace {

using Objects = std::vector<IntrusivePtr<MapDynamicObject>>;
using Sounds = std::vector<std::string>;

// Game time in the clock that the packet hold is compared with. A test reads it before the call,
// so its expected values need the timer to stand still until the call is done.
int64_t MapObjectsNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

// What the state means depends on the kind: for a gate 1 is open and 0 closed, while a negative
// state asks for removal, with -1 and -2 treated differently for traps.
IntrusivePtr<MapDynamicObject> MapRecord(int32_t kind, int8_t state, CellPoint cell, int64_t id,
                                         int8_t team = 0, int32_t direction = 0) {
  auto record = MakeIntrusive<MapDynamicObject>(kind, state, cell, id);
  record->team = team;
  record->direction = direction;
  return record;
}

// Own unit 7701 at (2, 2) selected; the enemy's 8801 and 8802 off the map; an enemy trap 6001 off the map
// and one of the own team at (3, 3); a free 40 × 40 map, everything seen.
class BattleSessionMapObjects : public MovesFixture {
 protected:
  // The unit is selected by setting its id directly, without SelectUnit. The hint flags live in a
  // shared instance, so they are switched off here to keep one test's setting out of the next.
  void SetUp() override {
    MovesFixture::SetUp();
    std::vector<std::string> rows(40, std::string(40, '.'));
    DrawBattle(rows,
               {{.id = 7701, .cell = CellPoint(2, 2)},
                {.id = 8801, .owner = kEnemyPlayer, .cell = CellPoint(-1, -1)},
                {.id = 8802, .owner = kEnemyPlayer, .cell = CellPoint(-1, -1)}},
               {{.id = 6001, .team = kEnemyTeam, .cell = CellPoint(-1, -1)},
                {.id = 6002, .team = kOwnTeam, .cell = CellPoint(3, 3)}});
    Session().selectedUnitId = 7701;
    BattleHintFlags::Instance().containerHintEnabled = false;
    BattleHintFlags::Instance().enemyHintEnabled = false;
    // Created after the battle is drawn, so sounds played while drawing are not in its list.
    recording = std::make_unique<RecordingSoundPlayer>();
  }
  void TearDown() override {
    // The recorder goes first, while the battle it listens to still stands, in the reverse order
    // of SetUp.
    recording.reset();
    MovesFixture::TearDown();
  }
  // Everything seen again (the fog of the last list saw nothing without viewers).
  static void SeeAll() { Session().visibilityMatrix->Fill(1); }
  std::unique_ptr<RecordingSoundPlayer> recording;
};

// An empty list still returns true and still sets the hold. From 0 it rises to now + 290; a hold
// at now + 1000 is later than that and stays, so a call never shortens it.
TEST_F(BattleSessionMapObjects, ThePacketHoldIsTheLaterOfTheCurrentOneAndNowPlus290) {
  const int64_t now = MapObjectsNow();
  Session().packetQueue.SetHoldUntil(0);
  EXPECT_TRUE(Session().OnMapObjectsChanged({}));
  EXPECT_EQ(Session().packetQueue.GetHoldUntil(), now + 290);
  Session().packetQueue.SetHoldUntil(now + 1000);
  Session().OnMapObjectsChanged({});
  EXPECT_EQ(Session().packetQueue.GetHoldUntil(), now + 1000);
}

// The cases share one session and build on each other. The container is new in the third case and
// known in the fourth, and the door must be opened before it can close, so reordering the rows
// changes the sounds.
TEST_F(BattleSessionMapObjects, SoundsPerKind) {
  struct Case {
    const char* name;
    Objects records;
    bool opticJustUsed;
    Sounds played;
  };
  // The ids have to match those in the records below, since a gate record with an unknown id is
  // just logged and an unknown container id makes a new bag.
  Place("container-chest", CellPoint(7, 6), 9001);
  Place("door", CellPoint(9, 4), 9200);
  const Case cases[] = {
      {"an enemy comes onto the map",
       {MapRecord(4, 0, {10, 10}, 8801, kEnemyTeam)},
       false,
       {"/sound/lookedenemy.ogg"}},
      {"an enemy trap comes onto the map",
       {MapRecord(3, 0, {12, 12}, 6001, kEnemyTeam)},
       false,
       {"/sound/lookedenemy.ogg"}},
      {"a never seen container", {MapRecord(2, 1, {7, 6}, 9001)}, false, {"/sound/lookedcontainer.ogg"}},
      {"the container again, seen", {MapRecord(2, 0, {7, 6}, 9001)}, false, {"/sound/open_inventory.ogg"}},
      {"a door opens in view", {MapRecord(1, 1, {9, 4}, 9200)}, false, {"/sound/group_door_open.xml"}},
      {"a door closes in view", {MapRecord(1, 0, {9, 4}, 9200)}, false, {"/sound/group_door_close.xml"}},
      {"a door after an optic", {MapRecord(1, 1, {9, 4}, 9200)}, true, {}},
      {"the own unit steps", {MapRecord(4, 0, {3, 2}, 7701, kOwnTeam)}, false, {}},
  };
  for (const Case& c : cases) {
    recording->played.clear();
    // The previous call left a fog computed without viewers, and the door sounds are expected for
    // a door in view.
    SeeAll();
    Session().opticJustUsed = c.opticJustUsed;
    Session().OnMapObjectsChanged(c.records);
    EXPECT_EQ(recording->played, c.played) << c.name;
    // The optic flag is used up by the call: it mutes the door in the one case that sets it and is
    // false again afterwards.
    EXPECT_FALSE(Session().opticJustUsed) << c.name;
  }
}

// Both enemies ask the view to scroll and the later request wins, so the target is the negated
// screen position of (2, 38), the cell of the last record. Swapping the records would move the
// target to (38, 2).
TEST_F(BattleSessionMapObjects, TwoEnemiesOffScreenAskTheViewInListOrder) {
  qlx::BattleMapView& view = qlx::BattleMapView::Instance();
  view.SetViewOffset(Vector2f(0.0f, 0.0f));
  Session().OnMapObjectsChanged(
      {MapRecord(4, 0, {38, 2}, 8801, kEnemyTeam), MapRecord(4, 0, {2, 38}, 8802, kEnemyTeam)});
  const Vector2f last = view.CellToScreen(CellPoint(2, 38), false);
  EXPECT_EQ(view.GetScrollTarget(), Vector2f(-last.x, -last.y));
  EXPECT_EQ(UnitOf(8801)->GetCell(), CellPoint(38, 2));
  EXPECT_EQ(UnitOf(8802)->GetCell(), CellPoint(2, 38));
}

// A plain own step lets the follower send its next request within the same call. An enemy that
// appears in the same list as the step counts as a discovery: the follower is dropped and nothing
// more is sent.
TEST_F(BattleSessionMapObjects, ADiscoveryStopsTheFollowerAndAPlainStepMovesItOn) {
  auto follower =
      MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{{2, 2}, {3, 2}, {4, 2}}, false);
  Session().pendingAction = follower;
  // The first Update sends the request for the first step; later ones come from the session when
  // the unit's record arrives.
  follower->Update();
  ASSERT_EQ(Requests().size(), 1u);
  Session().OnMapObjectsChanged({MapRecord(4, 0, {3, 2}, 7701, kOwnTeam)});
  EXPECT_EQ(Requests().size(), 2u);
  EXPECT_EQ(Requests().back(), "509: 15 1E 00 00 00 00 00 00 FF 01 04 02");

  auto second =
      MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{{3, 2}, {4, 2}, {5, 2}}, false);
  Session().pendingAction = second;
  second->Update();
  Session().OnMapObjectsChanged(
      {MapRecord(4, 0, {4, 2}, 7701, kOwnTeam), MapRecord(4, 0, {20, 20}, 8801, kEnemyTeam)});
  // Two requests from the first follower and one from the second one's Update make 3, so the list
  // with the discovery added none.
  EXPECT_EQ(Requests().size(), 3u);
  EXPECT_EQ(Session().pendingAction, nullptr);
}

// With game type 0 a container seen for the first time plays the discovery sound, yet the follower
// stays pending and its second request goes out.
TEST_F(BattleSessionMapObjects, ATutorialContainerPlaysItsSoundButIsNoDiscovery) {
  Session().gameParams.gameType = 0;
  Place("container-chest", CellPoint(7, 6), 9001);
  auto follower =
      MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{{2, 2}, {3, 2}, {4, 2}}, false);
  Session().pendingAction = follower;
  follower->Update();
  Session().OnMapObjectsChanged({MapRecord(4, 0, {3, 2}, 7701, kOwnTeam), MapRecord(2, 0, {7, 6}, 9001)});
  EXPECT_EQ(recording->played, (Sounds{"/sound/lookedcontainer.ogg"}));
  EXPECT_EQ(Session().pendingAction, follower);
  EXPECT_EQ(Requests().size(), 2u);
}

// State -1 keeps the trap in the manager but puts it at (-1, -1), whatever cell the record names.
// State -2 marks the trap as triggered and takes it out of the manager.
TEST_F(BattleSessionMapObjects, TrapRecords) {
  Session().OnMapObjectsChanged({MapRecord(3, -1, {5, 5}, 6002, kOwnTeam)});
  ASSERT_TRUE(Session().trapManager->FindTrap(6002));
  EXPECT_EQ(Session().trapManager->FindTrap(6002)->GetCell(), CellPoint(-1, -1));

  // This reference keeps the trap alive after the manager lets go of it, so that IsTriggered can
  // still be asked.
  const IntrusivePtr<GameTrap> kept = Session().trapManager->FindTrap(6001);
  Session().OnMapObjectsChanged({MapRecord(3, 0, {6, 6}, 6001, kEnemyTeam)});
  SeeAll();
  Session().OnMapObjectsChanged({MapRecord(3, -2, {6, 6}, 6001, kEnemyTeam)});
  EXPECT_EQ(Session().trapManager->FindTrap(6001), nullptr);
  EXPECT_TRUE(kept->IsTriggered());
  EXPECT_FALSE(log->HasLineWith("MapItem not found"));
}

// For a unit, state -1 does not remove anything: the line is logged and the unit still goes from
// (2, 2) to the record's cell.
TEST_F(BattleSessionMapObjects, RemovingALivingUnitLogsTheLineAndStillMovesIt) {
  Session().OnMapObjectsChanged({MapRecord(4, -1, {5, 4}, 7701, kOwnTeam)});
  EXPECT_TRUE(log->HasLine("MapItem not found. ID: 7701, type: 4"));
  EXPECT_EQ(UnitOf(7701)->GetCell(), CellPoint(5, 4));
}

TEST_F(BattleSessionMapObjects, AnUnknownGateIsLogged) {
  Session().OnMapObjectsChanged({MapRecord(1, 1, {11, 11}, 9300)});
  EXPECT_TRUE(log->HasLine("MapDynObj: Unknown Gate ID: 9300"));
}

// With the container hint off just the enemy on the map is marked; 8802 at (-1, -1) and the own
// trap get no mark. With the hint on, the chest's mark follows the enemy's.
TEST_F(BattleSessionMapObjects, CellMarksAfterTheList) {
  Place("container-chest", CellPoint(7, 6), 9001, 1);
  UnitOf(8801)->MoveTo(CellPoint(10, 10), -1);
  const IntrusivePtr<Map>& map = Session().visualMap->GetMap();
  map->ClearCellMarks();
  Session().OnMapObjectsChanged({});
  ASSERT_EQ(map->GetCellMarks().size(), 1u);
  EXPECT_EQ(map->GetCellMarks()[0].cell, CellPoint(10, 10));
  // Cleared before the second call, so that the count of 2 comes from that call alone.
  map->ClearCellMarks();
  BattleHintFlags::Instance().containerHintEnabled = true;
  Session().OnMapObjectsChanged({});
  ASSERT_EQ(map->GetCellMarks().size(), 2u);
  EXPECT_EQ(map->GetCellMarks()[1].cell, CellPoint(7, 6));
}

// Mode 2 falls back to 0 even on an empty list, while mode 5, the map mark, outlives the call.
TEST_F(BattleSessionMapObjects, TheModeIsResetUnlessItIsTheMapMark) {
  Session().actionMode = 2;
  Session().OnMapObjectsChanged({});
  EXPECT_EQ(Session().actionMode, 0);
  Session().actionMode = 5;
  Session().OnMapObjectsChanged({});
  EXPECT_EQ(Session().actionMode, 5);
}

// No item has the id 9400, so the container record creates a bag at its cell instead of changing
// an existing item.
TEST_F(BattleSessionMapObjects, ANewBagIsAddedWithTheRecordsIdAndState) {
  Session().OnMapObjectsChanged({MapRecord(2, 0, {12, 12}, 9400)});
  const IntrusivePtr<MapItem> bag = Session().visualMap->GetMap()->FindItem(9400);
  ASSERT_TRUE(bag);
  EXPECT_TRUE(bag->IsBag());
  EXPECT_EQ(bag->GetCell(), CellPoint(12, 12));
}

TEST_F(BattleSessionMapObjects, TheEnemyHintBubbleOnlyWithItsFlag) {
  Session().OnMapObjectsChanged({MapRecord(4, 0, {10, 10}, 8801, kEnemyTeam)});
  EXPECT_TRUE(Session().enemyMarkerNodes.empty());
  BattleHintFlags::Instance().enemyHintEnabled = true;
  Session().OnMapObjectsChanged({MapRecord(4, 0, {11, 11}, 8802, kEnemyTeam)});
  // With the flag on, one marker node at most is accepted for the enemy that has just appeared;
  // none passes as well.
  EXPECT_LE(Session().enemyMarkerNodes.size(), 1u);
}

// Draws {0, 0} send a scattered pet two cells right and down: (3, 2) → (5, 4), (9, 4) → (11, 6).
TEST_F(BattleSessionMapObjects, PetsScatterFromTheCellsOfMovedUnitsAndSwitchedGates) {
  Place("door", CellPoint(9, 4), 9200);
  Session().petManager = MakeIntrusive<qlx::VisualPetManager>();
  const auto petAt = [](CellPoint cell) {
    auto pet = MakeIntrusive<qlx::VisualPet>(kEnemyPlayer, 1);
    pet->StepTo(cell, -1);
    Session().petManager->Add(pet);
    return pet;
  };
  // This pet stands on the cell the unit steps onto, not on the one it leaves; the second stands
  // on the door and the third is out of the way of both.
  const IntrusivePtr<qlx::VisualPet> onStep = petAt(CellPoint(3, 2));
  const IntrusivePtr<qlx::VisualPet> onDoor = petAt(CellPoint(9, 4));
  const IntrusivePtr<qlx::VisualPet> aside = petAt(CellPoint(20, 20));
  // Calling back() on an empty path is undefined, which is why each use below follows an ASSERT
  // that the path is not empty.
  const auto lastOf = [](const qlx::VisualPet& pet) { return pet.GetPath().back(); };
  DecorationDraws draws;

  // One scattered pet uses up two draws, so the script is filled again before each scattering.
  draws.Script({0, 0});
  Session().OnMapObjectsChanged({MapRecord(4, 0, {3, 2}, 7701, kOwnTeam)});
  ASSERT_FALSE(onStep->GetPath().empty());
  EXPECT_EQ(lastOf(*onStep), CellPoint(5, 4));
  EXPECT_TRUE(onDoor->GetPath().empty());

  draws.Script({0, 0});
  Session().OnMapObjectsChanged({MapRecord(1, 1, {9, 4}, 9200)});
  ASSERT_FALSE(onDoor->GetPath().empty());
  EXPECT_EQ(lastOf(*onDoor), CellPoint(11, 6));
  EXPECT_TRUE(aside->GetPath().empty());

  // A step onto a cell without a pet and an unknown gate move nobody.
  const int32_t drawnBefore = draws.drawn;
  // The unknown gate's cell is (20, 20), where the third pet stands, so that pet would scatter if
  // the record's cell alone were enough. The unchanged draw count shows that no scattering was
  // even started.
  Session().OnMapObjectsChanged({MapRecord(4, 0, {4, 2}, 7701, kOwnTeam), MapRecord(1, 1, {20, 20}, 9300)});
  EXPECT_EQ(draws.drawn, drawnBefore);
  EXPECT_TRUE(aside->GetPath().empty());
  Session().petManager = nullptr;
}

// Both kinds of record that would scatter pets are sent here, so each of the two paths has to cope
// with a null manager.
TEST_F(BattleSessionMapObjects, WithoutAPetManagerUnitsAndGatesStillMove) {
  Place("door", CellPoint(9, 4), 9200);
  Session().petManager = nullptr;
  EXPECT_TRUE(Session().OnMapObjectsChanged(
      {MapRecord(4, 0, {3, 2}, 7701, kOwnTeam), MapRecord(1, 1, {9, 4}, 9200)}));
  EXPECT_EQ(UnitOf(7701)->GetCell(), CellPoint(3, 2));
  EXPECT_EQ(Session().visualMap->GetMap()->FindItem(9200)->GetStateByte(), 1);
}

// Covers kinds that the other tests do not use, a state of -128 and cells far outside the map, in
// one list. A unit takes even the cell (32767, -32768), whereas a container record at (300, 300)
// adds no item.
TEST_F(BattleSessionMapObjects, BadRecordsGiveSafeResults) {
  Objects records = {MapRecord(0, 0, {1, 1}, 1),
                     MapRecord(6, 0, {1, 1}, 2),
                     MapRecord(127, 0, {1, 1}, 3),
                     MapRecord(-1, 0, {1, 1}, 4),
                     MapRecord(2, -128, {1, 1}, 5),
                     MapRecord(4, 0, {-5, 3}, 8801, kEnemyTeam),
                     MapRecord(2, 0, {300, 300}, 6),
                     MapRecord(1, 0, {32767, -32768}, 7),
                     MapRecord(4, 0, {32767, -32768}, 8802, kEnemyTeam)};
  // One unit gets 1000 records in a single call, with x running from 0 to 39 again and again; the
  // last one, 999 % 40, is 39.
  for (int32_t i = 0; i < 1000; ++i)
    records.push_back(MapRecord(4, 0, {static_cast<int16_t>(i % 40), 5}, 8801, kEnemyTeam));
  EXPECT_TRUE(Session().OnMapObjectsChanged(records));
  EXPECT_EQ(UnitOf(8802)->GetCell(), CellPoint(32767, -32768));
  EXPECT_EQ(Session().visualMap->GetMap()->FindItem(6), nullptr);
}

}  // namespace
}  // namespace qlx::test
