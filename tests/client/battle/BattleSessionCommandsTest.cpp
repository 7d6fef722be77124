/*
 * Calls each command on a BattleSessionCommands object and reads the result back from the
 * BattleSession singleton, which is where the battle state lives. The map size is followed from no
 * visual map, through one without a Map, to a real one. The input calls run without any battle set
 * up, and the last test pins which state survives a Reset.
 */
#include "client/battle/BattleSessionCommands.h"

#include <gtest/gtest.h>

#include "client/battle/BattleSession.h"
#include "client/battle/VisualMap.h"
#include "engine/core/base/Singleton.h"
#include "game/battle/Map.h"

namespace qlx::test::battle_session_commands_test {
namespace {

class BattleSessionCommands : public testing::Test {
 protected:
  qlx::BattleSessionCommands commands;
};

TEST_F(BattleSessionCommands, MapSizeIsTheHeldMapsOrZero) {
  EXPECT_EQ(commands.GetMapSize(), CellPoint(0, 0));
  // A VisualMap around a null Map is a different case from no VisualMap at all; both must give (0,
  // 0).
  BattleSession::Instance().visualMap = MakeIntrusive<VisualMap>(nullptr);
  EXPECT_EQ(commands.GetMapSize(), CellPoint(0, 0));
  BattleSession::Instance().visualMap =
      MakeIntrusive<VisualMap>(MakeIntrusive<Map>(int16_t(40), int16_t(20)));
  EXPECT_EQ(commands.GetMapSize(), CellPoint(40, 20));
  EXPECT_EQ(BattleSession::Instance().GetMapSize(), CellPoint(40, 20));
}

TEST_F(BattleSessionCommands, EveryCallReachesTheSessionWithoutABattle) {
  EXPECT_FALSE(commands.OnCellHover(CellPoint(3, 4), true));
  commands.OnCellAction(CellPoint(3, 4), true, false);
  commands.UpdateCursorHint();
  EXPECT_FALSE(commands.SelectNextUnit(true, false));
  EXPECT_FALSE(commands.SelectUnit(7701, false));
  EXPECT_FALSE(commands.EnterThrowMode());
  commands.OnFlagAction();
  commands.OpenUnitInventory(7701);
  EXPECT_FALSE(commands.SwitchWeapon());
  EXPECT_NE(BattleSession::Peek(), nullptr);
}

TEST_F(BattleSessionCommands, ScreenMemoryOutlivesReset) {
  BattleSession& session = BattleSession::Instance();
  // These are the untouched defaults, so the test needs a session whose screenMemory has not been
  // written yet.
  EXPECT_EQ(session.screenMemory.lastCountdown, 0);
  EXPECT_EQ(session.screenMemory.lastCell, CellPoint(-1, -1));
  EXPECT_EQ(session.screenMemory.lastPointer, Vector2f(1000.0f, 1000.0f));
  // Each new value differs from its default, so a Reset that cleared the memory would show.
  session.screenMemory.lastCountdown = 7;
  session.screenMemory.lastCell = CellPoint(3, 4);
  session.screenMemory.ctrl = true;
  session.Reset();
  EXPECT_EQ(session.screenMemory.lastCountdown, 7);
  EXPECT_EQ(session.screenMemory.lastCell, CellPoint(3, 4));
  EXPECT_TRUE(session.screenMemory.ctrl);
}

}  // namespace
}  // namespace qlx::test::battle_session_commands_test
