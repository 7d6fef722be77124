/*
 * Covers the text the session shows for an attack on the hovered cell, together with the cursor,
 * the zones and the blocked-shot line that the same call leaves behind. CheckAttack either answers
 * with a refusal or with a damage range and hit chance. The tests go from refusals through damage
 * figures and pending bonuses to a map with a wall in the line of fire. Cursor and zones persist
 * in the session between calls, so a test that depends on them sets them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "engine/core/text/TextConversion.h"
#include "game/battle/GameUnit.h"
#include "game/model/GameContainer.h"
#include "game/model/PlayerItem.h"
#include "tests/client/battle/ShotsFixture.h"

namespace qlx::test {
namespace {

using BattleSessionAttackCheck = ShotsFixture;

// The attack line of the selected unit 7701 aiming at the hovered cell.
std::string Check(CellPoint cell) {
  BattleSession& session = BattleSession::Instance();
  session.hoverCell = cell;
  return WideToUtf8(session.CheckAttack(session.unitManager->FindUnit(7701), cell));
}

// The shooter stands at (5, 5), so (17, 5) is 12 cells away and (5, 5) is distance 0. The first
// case lacks points, ammunition and range all at once, and the points win. Zones appear only for
// the two distance refusals.
TEST_F(BattleSessionAttackCheck, RefusalsComeInTheirOrder) {
  const struct {
    const char* name;
    int8_t points;
    bool ammo;
    CellPoint cell;
    const char* text;
    bool zones;
  } cases[] = {
      {"points before everything", 3, false, {17, 5}, "NoAP", false},
      {"ammunition before distance", 9, false, {17, 5}, "NoAmmo", false},
      {"too near", 9, true, {5, 5}, "Near", true},
      {"too far", 9, true, {17, 5}, "Far", true},
  };
  for (const auto& c : cases) {
    UnitOf(7701)->GetState().commonActionPoints = c.points;
    // The cases share one unit, so ammunition taken away by an earlier case is given back here,
    // and the lookup avoids adding the stack twice.
    if (!c.ammo) UnitOf(7701)->GetContainer()->RemoveById(600);
    if (c.ammo && !UnitOf(7701)->GetContainer()->FindById(600)) GiveStack(7701, 600, 49000, 30);
    // Cursor and zones are cleared so that what is found afterwards comes from this check alone.
    Session().gameScreen->SetCursor(0);
    Session().ShowShotZones(nullptr, CellPoint(0, 0), nullptr, false);
    EXPECT_EQ(Check(c.cell), c.text) << c.name;
    EXPECT_EQ(Cursor(), 19) << c.name;
    EXPECT_EQ(Session().areaNode != nullptr || Session().areaNode2 != nullptr, c.zones) << c.name;
  }
}

TEST_F(BattleSessionAttackCheck, TheDamageLineAndTheZones) {
  // Rifle at 4 cells: t = 3/9 between 10-14 and 6-9 gives 8-12; hit chance 0.9 − 0.5 / 3 → 73.
  Session().gameScreen->SetCursor(15);
  // Fractions are cut off: 10 - 4/3 = 8.67 shows as 8, and 14 - 5/3 = 12.33 shows as 12.
  EXPECT_EQ(Check(CellPoint(9, 5)), "D 8-12 73");
  EXPECT_EQ(Cursor(), 15);
  EXPECT_TRUE(Session().areaNode) << "the cone";
}

TEST_F(BattleSessionAttackCheck, ConcentrationScalesTheDamageAndSuresTheHit) {
  // At level 4 the figures fit a factor of 0.7 applied to damage that is already cut: 8 gives 5.6
  // and shows 5, 12 gives 8.4 and shows 8. Scaling 8.67 directly would show 6.
  Session().pendingClanBonus = 7;
  own->clanFeatures.pairs[7].level = 4;
  EXPECT_EQ(Check(CellPoint(9, 5)), "D 5-8 100");
  // The bonus only counts while it is pending.
  Session().pendingClanBonus = -1;
  EXPECT_EQ(Check(CellPoint(9, 5)), "D 8-12 73");
}

TEST_F(BattleSessionAttackCheck, EqualDamagesShowOneNumber) {
  // The sample pistol does 1-1 at every distance and always hits.
  Session().actionItemProto = 58001;
  EXPECT_EQ(Check(CellPoint(9, 5)), "D 1 100");
}

TEST_F(BattleSessionAttackCheck, AnExplosiveShowsItsSpread) {
  Session().actionItemProto = 59001;
  GiveStack(7701, 700, 59001, 3);
  EXPECT_EQ(Check(CellPoint(9, 5)), "R 20-30 0");
  // The same 0.7 turns 20-30 into 14-21, but the last number stays 0: the bonus does not make an
  // explosive a sure hit.
  Session().pendingClanBonus = 7;
  own->clanFeatures.pairs[7].level = 4;
  EXPECT_EQ(Check(CellPoint(9, 5)), "R 14-21 0");
}

TEST_F(BattleSessionAttackCheck, WithoutTheBattleScreenNothingIsSaid) {
  IntrusivePtr<GameScreen> screen = Session().gameScreen;
  // The screen is put back before the second check, so there the null unit alone accounts for the
  // empty text.
  Session().gameScreen = nullptr;
  EXPECT_EQ(Check(CellPoint(9, 5)), "");
  Session().gameScreen = screen;
  EXPECT_EQ(WideToUtf8(Session().CheckAttack(nullptr, CellPoint(9, 5))), "");
}

// The blocked-shot line's mark: the child placed at depth -10001.
std::string MarkOf(const IntrusivePtr<SceneNode>& line) {
  // A null line counts as having no children and ends in "none".
  for (const auto& child : line ? line->ChildSnapshot() : std::vector<IntrusivePtr<HierarchyNode>>{}) {
    const Vector3f& p = *StaticPointerCast<SceneNode>(child)->GetPosition();
    if (p.z == -10001.0f) return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ",-10001";
  }
  return "none";
}

class BattleSessionAttackCheckWalled : public ShotsFixture {
 protected:
  void SetUp() override {
    // This calls the base of ShotsFixture directly, because the aim battle is drawn here on its
    // own map. Rows come first in the index, so the wall stands at x = 7, y = 5, between the
    // shooter and (9, 5).
    BattleFixture::SetUp();
    std::vector<std::string> rows(20, std::string(20, '.'));
    rows[5][7] = '#';
    DrawAimBattle(rows);
  }
};

TEST_F(BattleSessionAttackCheckWalled, NoLineOfFireDrawsTheLineToTheWall) {
  EXPECT_EQ(Check(CellPoint(9, 5)), "Closed");
  EXPECT_EQ(Cursor(), 19);
  ASSERT_TRUE(Session().routeNode2);
  // The mark sits on the wall at (7, 5): (-210, -30).
  EXPECT_EQ(MarkOf(Session().routeNode2), "-210,-30,-10001");
}

TEST_F(BattleSessionAttackCheckWalled, AnExplosiveBurstsAtTheWall) {
  Session().actionItemProto = 59001;
  GiveStack(7701, 700, 59001, 3);
  // Unlike the rifle, an explosive is not refused behind a wall: it keeps its normal text while
  // the line still ends at the wall.
  const std::string text = Check(CellPoint(9, 5));
  EXPECT_EQ(text, "R 20-30 0");
  ASSERT_TRUE(Session().routeNode2);
  EXPECT_EQ(MarkOf(Session().routeNode2), "-210,-30,-10001");
  // The zones aim at the wall: the splash circle around (7, 5), 60 px right and 30 px up of the shooter.
  EXPECT_EQ(ChildPositions(Session().areaNode), (std::vector<std::string>{"60,-30,-2"}));
}

}  // namespace
}  // namespace qlx::test
