/*
 * Checks how the manager finds, collects and counts the units of a battle, and the order in which
 * it lets them go. Most tests query one fixed set of six units whose hit points, teams and leave
 * times differ, so that each lookup rule has a unit to accept and one to skip. Leave times come
 * from a clock the tests advance by hand, and the release order is read from a recording view.
 */
#include "game/battle/GameUnitManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/battle/GameUnit.h"
#include "game/model/Unit.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"
#include "tests/support/battle/RecordingBattleView.h"

namespace qlx::test {
namespace {

IntrusivePtr<GameUnit> Member(int64_t unitId, int64_t ownerId, int8_t team, int16_t hp, CellPoint cell) {
  auto unit = MakeIntrusive<GameUnit>();
  unit->SetUnit(MakeIntrusive<Unit>(unitId, ownerId));
  unit->SetTeam(team);
  unit->GetStats().parameters[2] = 100.0f;
  unit->GetState().hitPoints = hp;
  unit->MoveTo(cell, 0);
  return unit;
}

std::vector<int64_t> Ids(const GameUnitManager::UnitList& list) {
  std::vector<int64_t> ids;
  for (const auto& unit : list) ids.push_back(unit->GetUnitId());
  return ids;
}

// Units 1 and 2 of player 10 (team 1), 3 of player 20 (team 2, dead: hp 0), 4 of player 20 (team 2, left
// the battle at time 20000 on (5, 5)), 5 of player 30 (team 1) on (5, 5), 6 of player 30 (team 3, hp 1);
// the clock stands at 20000 when the fixture starts.
class GameUnitManagerTest : public NodeFileFixture {
 protected:
  void SetUp() override {
    NodeFileFixture::SetUp();
    AdvanceTime(20000);
    units = {Member(1, 10, 1, 80, CellPoint(1, 1)),  Member(2, 10, 1, 5, CellPoint(2, 1)),
             Member(3, 20, 2, 0, CellPoint(3, 1)),   Member(4, 20, 2, -5000, CellPoint(5, 5)),
             Member(5, 30, 1, 100, CellPoint(5, 5)), Member(6, 30, 3, 1, CellPoint(6, 1))};
    // units[n] holds the unit with id n + 1, so this is unit 4. It shares its cell with unit 5 and
    // stands earlier in the list, so a cell lookup has to pass over it.
    units[3]->PlayLeaveEffects();
    manager = MakeIntrusive<GameUnitManager>(units);
  }

  GameUnitManager::UnitList units;
  IntrusivePtr<GameUnitManager> manager;
};

TEST_F(GameUnitManagerTest, FindByIdSkipsIdZeroAndActiveSkipsUnitsThatLeft) {
  EXPECT_EQ(manager->FindUnit(4), units[3]);
  EXPECT_EQ(manager->FindActiveUnit(4), nullptr);
  EXPECT_EQ(manager->FindActiveUnit(3), units[2]) << "a dead unit is in play until its leave effects";
  EXPECT_EQ(manager->FindUnit(99), nullptr);
  EXPECT_EQ(manager->FindUnit(0), nullptr);
  EXPECT_EQ(manager->FindActiveUnit(0), nullptr);
  // A unit without a record has id 0 and is never found by it.
  auto bare = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{MakeIntrusive<GameUnit>()});
  EXPECT_EQ(bare->FindUnit(0), nullptr);
}

TEST_F(GameUnitManagerTest, FindUnitAtCellTakesTheFirstInPlay) {
  EXPECT_EQ(manager->FindUnitAtCell(CellPoint(5, 5)), units[4]);
  EXPECT_EQ(manager->FindUnitAtCell(CellPoint(1, 1)), units[0]);
  EXPECT_EQ(manager->FindUnitAtCell(CellPoint(9, 9)), nullptr);
  // A unit that was never placed must not answer to a cell off the map.
  auto offMap = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{MakeIntrusive<GameUnit>()});
  EXPECT_EQ(offMap->FindUnitAtCell(CellPoint(-1, -1)), nullptr);
}

TEST_F(GameUnitManagerTest, RecentlyFallenForFiveSeconds) {
  struct Case {
    int64_t after;
    bool found;
  };
  int64_t elapsed = 0;
  // AdvanceTime adds to the clock, so the steps are 4999, 1 and 1. The window still includes 5000
  // and is over at 5001.
  for (const Case c : {Case{4999, true}, Case{5000, true}, Case{5001, false}}) {
    AdvanceTime(c.after - elapsed);
    elapsed = c.after;
    EXPECT_EQ(manager->FindRecentlyFallenUnitAt(CellPoint(5, 5)) == units[3], c.found) << c.after;
  }
  EXPECT_EQ(manager->FindRecentlyFallenUnitAt(CellPoint(1, 1)), nullptr);
}

// A leave time of zero means that the unit has not left. With the clock at zero a bare age test
// would give 0 - 0 = 0, inside the five seconds, and take a living unit for a fallen one.
TEST(GameUnitManagerAtStart, LivingUnitsNeverCountAsFallenAlsoAtTimeZero) {
  InstallFakeClock();
  Core::Instance().GetSystemTimer()->Update();
  ASSERT_EQ(Core::Instance().GetSystemTimer()->GetTime(), 0u);
  auto manager =
      MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{Member(1, 10, 1, 80, CellPoint(2, 2))});
  EXPECT_EQ(manager->FindRecentlyFallenUnitAt(CellPoint(2, 2)), nullptr);
  // A leave at time 0 still counts as a leave.
  manager->GetUnits()[0]->PlayLeaveEffects();
  // The stamp is raised above zero, or this leave would read as no leave at all.
  EXPECT_GT(manager->GetUnits()[0]->GetLeaveTime(), 0);
  EXPECT_EQ(manager->FindRecentlyFallenUnitAt(CellPoint(2, 2)), manager->GetUnits()[0]);
  EXPECT_EQ(manager->FindActiveUnit(1), nullptr);
}

// The two methods use different values for "every team", so team 0 counts nobody here and team -1
// collects nobody. Live means hit points above zero: unit 6 with 1 is in, unit 3 with 0 is out.
TEST_F(GameUnitManagerTest, CollectAndCountByTeam) {
  struct Case {
    int16_t team;
    std::vector<int64_t> collected;  // team 0 = every team
    int32_t counted;                 // team -1 = every team
  };
  const Case cases[] = {
      {0, {1, 2, 5, 6}, 0}, {-1, {}, 4}, {1, {1, 2, 5}, 3}, {2, {}, 0}, {3, {6}, 1}, {7, {}, 0},
  };
  for (const Case& c : cases) {
    // The list starts with unit 3, which no expected row contains, so collecting has to empty it
    // first, even when nothing matches.
    GameUnitManager::UnitList out = {units[2]};
    manager->CollectLiveUnits(c.team, out);
    EXPECT_EQ(Ids(out), c.collected) << c.team;
    EXPECT_EQ(manager->CountLiveUnits(c.team), c.counted) << c.team;
  }
}

// Both methods skip units that are dead or gone, so player 20, who has one of each, gets an empty
// list and a count of 0.
TEST_F(GameUnitManagerTest, PlayerUnits) {
  struct Case {
    int64_t player;
    std::vector<int64_t> ids;
  };
  for (const Case& c : {Case{10, {1, 2}}, Case{20, {}}, Case{30, {5, 6}}, Case{0, {}}, Case{99, {}}}) {
    GameUnitManager::UnitList out = {units[2]};
    manager->CollectPlayerUnits(c.player, out);
    EXPECT_EQ(Ids(out), c.ids) << c.player;
    EXPECT_EQ(manager->CountPlayerLiveUnits(c.player), static_cast<int32_t>(c.ids.size())) << c.player;
  }
}

TEST(GameUnitManagerRelease, EveryPictureGoesBeforeAnyUnit) {
  auto view = RecordingBattleView::Install(20, 20);
  GameUnitManager::UnitList units = {Member(1, 10, 1, 80, CellPoint(1, 1)),
                                     Member(2, 10, 1, 80, CellPoint(2, 1)),
                                     Member(3, 20, 2, 80, CellPoint(3, 1))};
  std::vector<int32_t> unitReferencesAtRelease;
  for (RecordingVisualUnit* visual : view->units) {
    // Runs while a picture is being released and notes the reference count of each unit; three
    // releases over three units give nine entries.
    visual->onRelease = [&units, &unitReferencesAtRelease] {
      for (const auto& unit : units) unitReferencesAtRelease.push_back(unit->RefCount());
    };
  }
  auto manager = MakeIntrusive<GameUnitManager>(units);
  view->ClearCalls();
  manager.reset();
  EXPECT_EQ(view->Calls(), (std::vector<std::string>{"unit1.released", "unit2.released", "unit3.released"}));
  // The manager still held every unit (2 references each: the manager's and the test's) at each release.
  EXPECT_EQ(unitReferencesAtRelease, (std::vector<int32_t>(9, 2)));
  for (const auto& unit : units) EXPECT_EQ(unit->RefCount(), 1);
}

}  // namespace
}  // namespace qlx::test
