/*
 * Tests the battle fixture itself along its two ways of making a battle: one test draws a small
 * map with units and a trap, the other starts from the test peer's body. Both then read the result
 * back through the shared battle session, which TearDown resets.
 */
#include "tests/client/battle/BattleFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace qlx::test::battle_fixture_test {
namespace {

using BattleFixtureCheck = BattleFixture;

TEST_F(BattleFixtureCheck, TheDrawnBattleHoldsWhatWasDrawn) {
  // A row is y and a character is x, so '#' is cell (2, 0) and '~' is cell (2, 1).
  DrawBattle({"..#.",  //
              "c.~."},
             {{7701, kOwnPlayer, CellPoint(0, 0)}, {8801, kEnemyPlayer, CellPoint(3, 1)}},
             {{5001, kEnemyTeam, CellPoint(1, 1)}});
  BattleSession& session = Session();
  EXPECT_TRUE(session.battleRunning);
  ASSERT_TRUE(session.passabilityMatrix);
  // One cell of each kind. A drawn character changes a single layer: the wall is still seen and
  // the unseen cell is still passable.
  const struct {
    CellPoint cell;
    bool blocked;
    int seen;
    int ground;
  } cells[] = {{{0, 0}, false, 1, 0}, {{2, 0}, true, 1, 0}, {{0, 1}, false, 1, 6}, {{2, 1}, false, 0, 0}};
  for (const auto& c : cells) {
    EXPECT_EQ(session.passabilityMatrix->AtCell(c.cell) != 0, c.blocked) << c.cell.x << "," << c.cell.y;
    EXPECT_EQ(session.visibilityMatrix->AtCell(c.cell), c.seen) << c.cell.x << "," << c.cell.y;
    EXPECT_EQ(session.visualMap->GetMap()->GetGround().AtCell(c.cell), c.ground)
        << c.cell.x << "," << c.cell.y;
  }
  ASSERT_TRUE(UnitOf(7701));
  EXPECT_EQ(UnitOf(7701)->GetRelation(), 0);
  EXPECT_EQ(UnitOf(8801)->GetRelation(), 2);
  EXPECT_EQ(UnitOf(8801)->GetCell(), CellPoint(3, 1));
  EXPECT_NE(VisualOf(7701), nullptr);
  EXPECT_TRUE(GameClient::Instance().IsOwnUnit(7701));
  EXPECT_EQ(session.turnManager->FindPlayerOfUnit(8801), enemy);
  // The trap keeps the default mine prototype, which has a weapon and so counts as armed.
  TrapManager::TrapList armed;
  session.trapManager->CollectArmed(armed);
  EXPECT_EQ(armed.size(), 1u);
}

TEST_F(BattleFixtureCheck, TheStartedBattleRuns) {
  ASSERT_TRUE(StartBattle(ThreeUnitRoster()));
  BattleSession& session = Session();
  EXPECT_TRUE(session.battleRunning);
  EXPECT_TRUE(session.passabilityMatrix);
  ASSERT_TRUE(session.unitManager);
  EXPECT_EQ(session.unitManager->GetUnits().size(), 4u);
  EXPECT_EQ(UnitOf(7703)->GetRelation(), 0);
}

}  // namespace
}  // namespace qlx::test::battle_fixture_test
