/*
 * Exercises the action point label that the session draws beside a position on the map. Each call
 * to ShowApCost first gives up the previous label and then builds a new one if a unit is selected,
 * the cost is positive and it is the own turn. The fixture loads a font into slot 0 for the
 * label's text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/Font.h"
#include "tests/client/battle/MovesFixture.h"

namespace qlx::test {
namespace {

// Own unit 7701 at (2, 2) selected on a free 10 × 10 map, the block font in slot 0.
class BattleSessionApCost : public MovesFixture {
 protected:
  void SetUp() override {
    MovesFixture::SetUp();
    DrawBattle(std::vector<std::string>(10, std::string(10, '.')), {{.id = 7701, .cell = CellPoint(2, 2)}});
    Session().selectedUnitId = 7701;
    Font::Load(0, "/sample/font/block8x16.xml");
    ASSERT_TRUE(Font::GetByIndex(0));
  }
};

TEST_F(BattleSessionApCost, TheLabelSitsBesideThePosition) {
  // The label is offset 20 to the right and 10 up from the given point: (100, 50) becomes (120,
  // 40).
  Session().ShowApCost(Vector2f(100.0f, 50.0f), 1, 3, true);
  ASSERT_NE(Session().apTextNode, nullptr);
  // Right of the figure on the cell.
  EXPECT_EQ(*Session().apTextNode->GetPosition(), Vector3f(120.0f, 40.0f, -100.0f));
  EXPECT_EQ(Session().apTextNode->GetLayer(), 7);
}

TEST_F(BattleSessionApCost, NoCostOrAForeignTurnOnlyRemovesTheLabel) {
  struct Case {
    const char* name;
    int64_t turn;
    int32_t cost;
  };
  const Case cases[] = {
      {"cost 0", kOwnPlayer, 0}, {"cost -1", kOwnPlayer, -1}, {"foreign turn", kEnemyPlayer, 3}};
  for (const Case& c : cases) {
    Session().apTextNode = MakeIntrusive<SceneNode>();
    // The second pointer keeps the old node alive after the session drops it, so its death time
    // can still be read.
    const IntrusivePtr<SceneNode> old = Session().apTextNode;
    Session().turnPlayerId = c.turn;
    Session().ShowApCost(Vector2f(100.0f, 50.0f), 0, c.cost, false);
    EXPECT_EQ(Session().apTextNode, nullptr) << c.name;
    EXPECT_EQ(old->GetDeathTime(), 1) << c.name;
  }
}

TEST_F(BattleSessionApCost, WithoutASelectedUnitNothingIsShown) {
  Session().selectedUnitId = 0;
  Session().ShowApCost(Vector2f(0.0f, 0.0f), 1, 5, true);
  EXPECT_EQ(Session().apTextNode, nullptr);
}

}  // namespace
}  // namespace qlx::test
