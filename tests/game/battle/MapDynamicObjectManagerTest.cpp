/*
 * Feeds hand-built records to the manager that keeps one side's known objects, and checks what
 * each Apply leaves behind. An update can be seen in four places: the known list, the list of
 * changes, the flags byte and the count of visibility recomputations. Most tests start from
 * Settled, which uses up the first recomputation, while others pass objects to the constructor and
 * let the first Apply sort out what the side may still know. The wall in row 5 decides sight, so a
 * record's row largely decides its fate.
 */
#include "game/battle/MapDynamicObjectManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/battle/Map.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapItem.h"
#include "tests/game/battle/BattleMapFixture.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::test {
namespace {

using ObjectList = MapDynamicObjectManager::ObjectList;

constexpr int8_t kOwnTeam = 1;
constexpr int8_t kOtherTeam = 2;
constexpr int64_t kOwnUnitId = 10;
constexpr int64_t kDoorId = 50;

// A 12 × 12 map split by a wall in row 5 whose door at (5, 5) is closed; an own unit at (2, 2) sees
// rows 0 to 5 and nothing below.
class MapDynamicObjectManagerTest : public BattleMapFixture {
 protected:
  void SetUp() override {
    BattleMapFixture::SetUp();
    // The D stands at (5, 5), the cell that Door() gives its record, so the record and the map's
    // item describe the same door.
    map = MapOf({"............", "............", "............", "............", "............",
                 "#####D######", "............", "............", "............", "............",
                 "............", "............"});
  }

  // View radius stays 0 and view power and detect level stay 1 unless a test sets them. Kind 1 is
  // used for doors, 2 for containers, 3 for traps and 4 for units.
  static IntrusivePtr<MapDynamicObject> Obj(int32_t kind, int64_t id, int8_t team, CellPoint cell,
                                            int8_t state = 0) {
    auto object = MakeIntrusive<MapDynamicObject>(kind, state, cell, id);
    object->team = team;
    return object;
  }
  static IntrusivePtr<MapDynamicObject> Viewer(int64_t id, int8_t team, CellPoint cell, uint8_t power = 3) {
    auto object = Obj(4, id, team, cell);
    // Radius 12 reaches well past the hidden cells used below. From (2, 2) to (6, 9) is about 8.1,
    // so it is the wall and not the distance that hides them.
    object->viewRadius = 12.0f;
    object->viewPower = power;
    return object;
  }
  static IntrusivePtr<MapDynamicObject> OwnUnit(CellPoint cell) { return Viewer(kOwnUnitId, kOwnTeam, cell); }
  static IntrusivePtr<MapDynamicObject> Door(int8_t state) {
    return Obj(1, kDoorId, 0, CellPoint(5, 5), state);
  }

  // A manager of the own side that has taken its first, empty update.
  IntrusivePtr<MapDynamicObjectManager> Settled(const ObjectList& initial) {
    // The constructor takes the list as it is; the empty Apply then does the first visibility
    // computation and drops what is out of sight. Counts in the tests that use this helper
    // therefore start at 1.
    auto manager = MakeIntrusive<MapDynamicObjectManager>(kOwnTeam, map, initial);
    manager->Apply({}, nullptr, nullptr);
    return manager;
  }

  static std::vector<int64_t> Ids(const ObjectList& list) {
    std::vector<int64_t> ids;
    for (const auto& object : list) ids.push_back(object->id);
    return ids;
  }

  IntrusivePtr<Map> map;
};

TEST_F(MapDynamicObjectManagerTest, OwnUnitMoveIsReplacedAndReportedOnce) {
  auto manager = Settled({OwnUnit(CellPoint(2, 2))});
  EXPECT_EQ(manager->GetRecomputeCount(), 1);
  const auto move = OwnUnit(CellPoint(3, 2));
  ObjectList changes;
  manager->Apply({move}, &changes, nullptr);
  ASSERT_EQ(changes.size(), 1u);
  // The caller gets its own record back in the changes, while the known list holds a separate
  // object. Later edits to the record thus do not reach the manager's state.
  EXPECT_EQ(changes[0], move);
  EXPECT_EQ(manager->GetRecomputeCount(), 2);
  EXPECT_FALSE(manager->IsDirty());
  ASSERT_NE(manager->FindObject(kOwnUnitId), nullptr);
  EXPECT_EQ(manager->FindObject(kOwnUnitId)->cell, CellPoint(3, 2));
  EXPECT_NE(manager->FindObject(kOwnUnitId), move);  // a copy
  // A seen cell holds the viewer's power, here 3. Cell (3, 7) lies behind the wall and holds 0.
  EXPECT_EQ(manager->GetVisibility()->At(3, 2), 3);
  EXPECT_EQ(manager->GetVisibility()->At(3, 7), 0);
}

TEST_F(MapDynamicObjectManagerTest, DetectLevelAgainstStrength) {
  struct Case {
    uint8_t power;
    bool added;
    uint8_t flags;
  };
  // The enemy stands in plain view with detect level 4. Power 3 is too weak, and power 4 is
  // enough, so equality counts as detected.
  for (const Case c : {Case{3, false, 0}, Case{4, true, 1}}) {
    auto manager = Settled({Viewer(kOwnUnitId, kOwnTeam, CellPoint(2, 2), c.power)});
    auto enemy = Obj(4, 20, kOtherTeam, CellPoint(6, 2));
    enemy->detectLevel = 4;
    ObjectList changes;
    // Starting from 0xFF makes the expected 0 meaningful: it can only come from Apply writing the
    // byte.
    uint8_t flags = 0xFF;
    manager->Apply({enemy}, &changes, &flags);
    EXPECT_EQ(manager->FindObject(20) != nullptr, c.added) << int{c.power};
    EXPECT_EQ(changes.size(), c.added ? 1u : 0u) << int{c.power};
    EXPECT_EQ(flags, c.flags) << int{c.power};
  }
}

TEST_F(MapDynamicObjectManagerTest, ForeignTrapAndUnitOutOfSightAreReportedAndDropped) {
  auto manager = MakeIntrusive<MapDynamicObjectManager>(
      kOwnTeam, map,
      ObjectList{OwnUnit(CellPoint(2, 2)), Obj(3, 30, kOtherTeam, CellPoint(2, 9)),
                 Obj(4, 31, kOtherTeam, CellPoint(3, 9)), Obj(4, 32, kOtherTeam, CellPoint(3, 3))});
  // The constructor accepted objects 30 and 31 although they lie behind the wall; it is the first
  // Apply that removes them. Object 32 at (3, 3) is in sight and stays.
  ObjectList changes;
  manager->Apply({}, &changes, nullptr);
  ASSERT_EQ(Ids(changes), (std::vector<int64_t>{30, 31}));
  // The two losses are reported in different forms: a trap keeps its cell and gets state -1, while
  // a unit keeps its state and gets the cell (-1, -1). Code that reads the changes has to know
  // both.
  EXPECT_EQ(changes[0]->state, -1);
  EXPECT_EQ(changes[0]->cell, CellPoint(2, 9));
  EXPECT_EQ(changes[1]->state, 0);
  EXPECT_EQ(changes[1]->cell, CellPoint(-1, -1));
  EXPECT_EQ(Ids(manager->GetObjects()), (std::vector<int64_t>{kOwnUnitId, 32}));
}

TEST_F(MapDynamicObjectManagerTest, IdenticalRecordChangesAndRecomputesNothing) {
  auto manager = Settled({OwnUnit(CellPoint(2, 2)), Door(0)});
  ObjectList changes;
  // These are new objects with equal contents, so the comparison must go by value and not by
  // pointer.
  manager->Apply({OwnUnit(CellPoint(2, 2)), Door(0)}, &changes, nullptr);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(manager->GetRecomputeCount(), 1);
}

TEST_F(MapDynamicObjectManagerTest, ForeignDoorChangeAddsARecomputation) {
  struct Case {
    bool withDoor;
    int32_t recomputes;
    size_t changes;
  };
  // The own unit's move costs one recomputation and gives one change. A door record with a new
  // state in the same update adds one more of each.
  for (const Case c : {Case{true, 2, 2}, Case{false, 1, 1}}) {
    auto manager = Settled({OwnUnit(CellPoint(2, 2)), Door(0)});
    ObjectList incoming{OwnUnit(CellPoint(3, 3))};
    if (c.withDoor) incoming.push_back(Door(1));
    ObjectList changes;
    manager->Apply(incoming, &changes, nullptr);
    // The 1 taken off is the recomputation already done in Settled.
    EXPECT_EQ(manager->GetRecomputeCount() - 1, c.recomputes) << c.withDoor;
    EXPECT_EQ(changes.size(), c.changes) << c.withDoor;
    EXPECT_EQ(manager->FindObject(kDoorId)->state, c.withDoor ? 1 : 0);
  }
  // The map is the battle's to change.
  EXPECT_EQ(map->GetItemAt(CellPoint(5, 5), 1, false)->GetStateByte(), 0);
}

TEST_F(MapDynamicObjectManagerTest, SideTeamZeroSeesEverythingWithPowerThousand) {
  // Neither viewer belongs to team 0, and their powers are 3 and 2, yet both leave a mark of level
  // 1000. The unit at (2, 9) is accepted although the wall stands between it and the first one.
  auto manager =
      MakeIntrusive<MapDynamicObjectManager>(0, map, ObjectList{Viewer(20, kOtherTeam, CellPoint(2, 2), 3)});
  const auto other = Viewer(21, 5, CellPoint(2, 9), 2);
  ObjectList changes;
  manager->Apply({other}, &changes, nullptr);
  EXPECT_EQ(changes.size(), 1u);
  ASSERT_EQ(map->GetCellMarks().size(), 2u);
  EXPECT_EQ(map->GetCellMarks()[0].level, 1000);
  EXPECT_EQ(map->GetCellMarks()[1].level, 1000);
  EXPECT_EQ(map->GetCellMarks()[1].cell, CellPoint(2, 9));
  EXPECT_EQ(manager->GetVisibility()->At(2, 2), 1000);
  EXPECT_EQ(manager->GetObjects().size(), 2u);
}

TEST_F(MapDynamicObjectManagerTest, BagLostFromSightGoesAndChestStays) {
  // Both containers lie behind the wall and their records differ just in id and cell. What
  // separates the bag from the chest is the prototype of the map item with the same id, so the
  // items must be on the map before Apply.
  auto bag = MakeIntrusive<MapItem>(CellPoint(2, 9), Proto("bag"));
  bag->SetId(60);
  map->AddItem(bag, 0);
  auto chest = MakeIntrusive<MapItem>(CellPoint(4, 9), Proto("container-chest"));
  chest->SetId(61);
  map->AddItem(chest, 0);
  auto manager = MakeIntrusive<MapDynamicObjectManager>(
      kOwnTeam, map,
      ObjectList{OwnUnit(CellPoint(2, 2)), Obj(2, 60, 0, CellPoint(2, 9), 1),
                 Obj(2, 61, 0, CellPoint(4, 9), 1)});
  ObjectList changes;
  manager->Apply({}, &changes, nullptr);
  ASSERT_EQ(Ids(changes), (std::vector<int64_t>{60}));
  // A lost bag is reported with state -1, as a lost trap is.
  EXPECT_EQ(changes[0]->state, -1);
  EXPECT_EQ(Ids(manager->GetObjects()), (std::vector<int64_t>{kOwnUnitId, 61}));
  EXPECT_TRUE(Problems().empty());
}

TEST_F(MapDynamicObjectManagerTest, FlagsAreClearedFirstAndBitOneMarksATrap) {
  auto manager = Settled({OwnUnit(CellPoint(2, 2))});
  uint8_t flags = 0xFF;
  // Apply takes a null list of changes, and it resets the flags even when no record comes in.
  manager->Apply({}, nullptr, &flags);
  EXPECT_EQ(flags, 0);
  manager->Apply({Obj(3, 40, kOtherTeam, CellPoint(4, 4))}, nullptr, &flags);
  EXPECT_EQ(flags, MapDynamicObjectManager::kForeignTrapSeen);
  manager->Apply({Obj(4, 41, kOtherTeam, CellPoint(4, 3)), Obj(3, 42, kOtherTeam, CellPoint(6, 4))}, nullptr,
                 &flags);
  // An enemy unit alone gives 1, as the detect level test shows. With a trap in the same update
  // the bits are combined to 3.
  EXPECT_EQ(flags, 3);
  // Out of sight: not added.
  manager->Apply({Obj(3, 43, kOtherTeam, CellPoint(6, 9))}, nullptr, &flags);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(manager->FindObject(43), nullptr);
}

TEST_F(MapDynamicObjectManagerTest, DuplicateIdDoorPairEndsWithTheLaterRecord) {
  auto manager = Settled({OwnUnit(CellPoint(2, 2)), Door(0)});
  ObjectList changes;
  // Both records are worked through in order, so two changes are reported and state 2 wins, but
  // the two door changes share a single recomputation.
  manager->Apply({Door(1), Door(2)}, &changes, nullptr);
  EXPECT_EQ(manager->FindObject(kDoorId)->state, 2);
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_EQ(manager->GetRecomputeCount(), 2);
  EXPECT_FALSE(manager->IsDirty());
}

TEST_F(MapDynamicObjectManagerTest, FindAndRemove) {
  // No Apply is called here: lookup and removal already work on the list given to the constructor.
  auto manager =
      MakeIntrusive<MapDynamicObjectManager>(kOwnTeam, map, ObjectList{OwnUnit(CellPoint(2, 2)), Door(0)});
  EXPECT_EQ(manager->FindObject(kDoorId)->kind, 1);
  EXPECT_EQ(manager->FindObject(99), nullptr);
  EXPECT_FALSE(manager->RemoveObject(99));
  EXPECT_TRUE(manager->RemoveObject(kDoorId));
  EXPECT_EQ(manager->FindObject(kDoorId), nullptr);
  EXPECT_FALSE(manager->RemoveObject(kDoorId));
}

// The known list keeps its order while objects leave it, and an id held twice answers its first holder.
TEST_F(MapDynamicObjectManagerTest, LookupsFollowRemovalsAndDuplicateIds) {
  // Two objects leave from between the others, and id 50 is held by two doors. Object 32 moves
  // from index 5 to index 3, so a position remembered for an id has to follow each removal.
  auto manager = MakeIntrusive<MapDynamicObjectManager>(
      kOwnTeam, map,
      ObjectList{OwnUnit(CellPoint(2, 2)), Obj(3, 30, kOtherTeam, CellPoint(2, 9)),
                 Obj(1, 50, 0, CellPoint(5, 5)), Obj(4, 31, kOtherTeam, CellPoint(3, 9)),
                 Obj(1, 50, 0, CellPoint(6, 5)), Obj(4, 32, kOtherTeam, CellPoint(3, 3))});
  ObjectList changes;
  manager->Apply({}, &changes, nullptr);
  EXPECT_EQ(Ids(changes), (std::vector<int64_t>{30, 31}));
  ASSERT_EQ(Ids(manager->GetObjects()), (std::vector<int64_t>{kOwnUnitId, 50, 50, 32}));
  EXPECT_EQ(manager->FindObject(50)->cell, CellPoint(5, 5));
  EXPECT_EQ(manager->FindObject(30), nullptr);

  // The unit that moved up the list and the first door are the ones replaced.
  changes.clear();
  manager->Apply({Obj(4, 32, kOtherTeam, CellPoint(4, 3)), Obj(1, 50, 0, CellPoint(5, 5), 1)}, &changes,
                 nullptr);
  // Changes come in the order of the incoming records, 32 before 50, although the known list has
  // them the other way round.
  EXPECT_EQ(Ids(changes), (std::vector<int64_t>{32, 50}));
  const ObjectList& known = manager->GetObjects();
  ASSERT_EQ(Ids(known), (std::vector<int64_t>{kOwnUnitId, 50, 50, 32}));
  // Only the first holder of id 50 takes the new state; the door at (6, 5) keeps its state and
  // cell.
  EXPECT_EQ(known[1]->state, 1);
  EXPECT_EQ(known[2]->state, 0);
  EXPECT_EQ(known[2]->cell, CellPoint(6, 5));
  EXPECT_EQ(known[3]->cell, CellPoint(4, 3));

  // Removing the first door leaves the second as the answer for its id.
  EXPECT_TRUE(manager->RemoveObject(50));
  EXPECT_EQ(manager->FindObject(50)->cell, CellPoint(6, 5));
  EXPECT_EQ(manager->FindObject(32)->cell, CellPoint(4, 3));
  EXPECT_TRUE(manager->RemoveObject(50));
  EXPECT_EQ(manager->FindObject(50), nullptr);
  EXPECT_EQ(Ids(manager->GetObjects()), (std::vector<int64_t>{kOwnUnitId, 32}));
}

// Read from the wire, a radius that is not a number is 0: the same record twice changes nothing.
TEST_F(MapDynamicObjectManagerTest, RecordWithANanRadiusIsTheSameNextTime) {
  // Own unit 10 at (2, 2), team 1, radius NaN, power 3, detect level 1, facing 0.
  const std::vector<uint8_t> bytes = {0x04, 0x00, 0x02, 0x00, 0x02, 0x00, 0x0A, 0,    0,    0,    0,
                                      0,    0,    0,    0x01, 0x00, 0x00, 0xC0, 0x7F, 0x03, 0x01, 0x00};
  // The settled unit has radius 12, so the first record, read as radius 0, is a real change.
  auto manager = Settled({OwnUnit(CellPoint(2, 2))});
  std::vector<size_t> changed;
  for (int32_t update = 0; update < 3; ++update) {
    auto record = MakeIntrusive<MapDynamicObject>(0, 0, CellPoint(-1, -1), 0);
    ASSERT_TRUE(record->Read(*FileOf(bytes)));
    ObjectList changes;
    manager->Apply({record}, &changes, nullptr);
    changed.push_back(changes.size());
  }
  // NaN never equals itself, so a stored NaN would make each repeat look like a change. Stored as
  // 0, the second and third records match the first, and just one recomputation is added to the
  // one from Settled.
  EXPECT_EQ(changed, (std::vector<size_t>{1, 0, 0}));
  EXPECT_EQ(manager->GetRecomputeCount(), 2);
  EXPECT_EQ(manager->FindObject(kOwnUnitId)->viewRadius, 0.0f);
}

TEST_F(MapDynamicObjectManagerTest, HostileValuesStaySafe) {
  auto nanViewer = Viewer(kOwnUnitId, kOwnTeam, CellPoint(2, 2));
  // Set directly on the object, the NaN does not pass through Read, which would turn it into 0.
  // The manager itself must therefore leave no mark for this viewer.
  nanViewer->viewRadius = std::numeric_limits<float>::quiet_NaN();
  auto hugeViewer = Viewer(11, kOwnTeam, CellPoint(-5, 32000));
  hugeViewer->viewRadius = 1e30f;
  auto farAway = Obj(4, 12, kOtherTeam, CellPoint(-32768, 32767));
  auto manager = MakeIntrusive<MapDynamicObjectManager>(kOwnTeam, map, ObjectList{nanViewer, hugeViewer});
  ObjectList changes;
  manager->Apply({farAway}, &changes, nullptr);
  EXPECT_TRUE(map->GetCellMarks().empty());
  // The enemy at the extreme cell was never known, so it is neither added nor reported.
  EXPECT_EQ(manager->FindObject(12), nullptr);
  // The own unit off the map is dropped.
  EXPECT_EQ(Ids(changes), (std::vector<int64_t>{11}));
}

}  // namespace
}  // namespace qlx::test
