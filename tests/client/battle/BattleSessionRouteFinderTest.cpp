#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "game/battle/Matrix.h"
#include "game/battle/RouteManager.h"
#include "tests/client/battle/BattleFixture.h"

namespace qlx::test::battle_session_route_finder_test {
namespace {

// The finder's cells as text: '#' blocked, '.' anything else.
std::vector<std::string> Blocked(const RouteManager& finder) {
  std::vector<std::string> rows;
  const Matrix<int>& distances = *finder.GetDistances();
  for (int32_t y = 0; y < distances.GetHeight(); ++y) {
    std::string row;
    for (int32_t x = 0; x < distances.GetWidth(); ++x)
      row += distances.At(x, y) == RouteManager::kBlocked ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Walls at (2, 0) and (3, 2); own units 7701 at (0, 0) and 7702 at (4, 1), the enemy's 8801 at (1, 3), a
// fallen 8802 at (5, 3) and 8803 off the map; an enemy mine at (2, 1), an own mine at (3, 1) and an enemy
// sensor (not armed) at (0, 2).
class BattleSessionRouteFinderTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    DrawBattle({"..#...", "......", "...#..", "......"},
               {{7701, kOwnPlayer, CellPoint(0, 0)},
                {7702, kOwnPlayer, CellPoint(4, 1)},
                {8801, kEnemyPlayer, CellPoint(1, 3)},
                {8802, kEnemyPlayer, CellPoint(5, 3), 3, 5, 0},
                {8803, kEnemyPlayer, CellPoint(-1, -1)}},
               {{6001, kEnemyTeam, CellPoint(2, 1), kMineProto},
                {6002, kOwnTeam, CellPoint(3, 1), kMineProto},
                {6003, kEnemyTeam, CellPoint(0, 2), kSensorProto}});
  }
};

using BattleSessionRouteFinder = BattleSessionRouteFinderTest;

TEST_F(BattleSessionRouteFinder, UnitsKnownEnemyTrapsAndObstaclesBlock) {
  BattleSession& session = Session();
  // Any value but 0 blocks, also one below zero.
  session.passabilityMatrix->At(5, 0) = -1;
  session.passabilityMatrix->At(5, 2) = 7;
  ASSERT_TRUE(session.SelectUnit(7701, false));
  ASSERT_TRUE(session.routeFinder);
  EXPECT_EQ(session.routeFinder->GetStart(), CellPoint(0, 0));
  // The selected unit's own cell is where the search starts, so it is open.
  EXPECT_EQ(Blocked(*session.routeFinder), (std::vector<std::string>{"..#..#",  //
                                                                     "..#.#.",  //
                                                                     "...#.#",  //
                                                                     ".#...."}));
  // The session's own matrix stays as it was.
  EXPECT_EQ(session.passabilityMatrix->At(1, 3), 0);
}

TEST_F(BattleSessionRouteFinder, TheOldFinderStaysOffTurnOrWithoutASelectedUnit) {
  BattleSession& session = Session();
  ASSERT_TRUE(session.SelectUnit(7701, false));
  const IntrusivePtr<RouteManager> old = session.routeFinder;
  ASSERT_TRUE(old);

  session.turnPlayerId = kEnemyPlayer;
  session.RebuildRouteFinder();
  EXPECT_EQ(session.routeFinder, old);

  session.turnPlayerId = kOwnPlayer;
  session.selectedUnitId = 0;
  session.RebuildRouteFinder();
  EXPECT_EQ(session.routeFinder, old);

  session.selectedUnitId = 4242;
  session.RebuildRouteFinder();
  EXPECT_EQ(session.routeFinder, old);

  session.selectedUnitId = 7701;
  session.passabilityMatrix = nullptr;
  session.RebuildRouteFinder();
  EXPECT_EQ(session.routeFinder, old);

  session.Reset();
  session.selectedUnitId = 7701;
  session.RebuildRouteFinder();
}

}  // namespace
}  // namespace qlx::test::battle_session_route_finder_test
