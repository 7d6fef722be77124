/*
 * Checks which pictures BattleSession::ShowShotZones puts on the battle map for a unit, an aimed
 * cell and a weapon. Each test calls it on the shared session and then reads areaNode, which holds
 * the range rings, the splash circle or the spread cone, and areaNode2, which holds the markers.
 * The expected numbers come from the cell grid: one cell along x is (30, -15) pixels, and a circle
 * of r cells is 84.85 × r wide and half as high. A later call replaces what the earlier one
 * showed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/client/battle/ShotsFixture.h"

namespace qlx::test {
namespace {

using BattleSessionShotZones = ShotsFixture;

// On a null node ASSERT_TRUE leaves only this helper, not the test, so a caller that goes on to
// use the node has to assert it itself.
void ExpectScale(const IntrusivePtr<SceneNode>& node, float x, float y) {
  ASSERT_TRUE(node);
  EXPECT_NEAR(node->GetScale()->x, x, 1e-2f);
  EXPECT_NEAR(node->GetScale()->y, y, 1e-2f);
}

// Gives null for a null parent and for an index past the last child.
IntrusivePtr<SceneNode> Child(const IntrusivePtr<SceneNode>& node, size_t index) {
  const auto children = node ? node->ChildSnapshot() : std::vector<IntrusivePtr<HierarchyNode>>{};
  return index < children.size() ? StaticPointerCast<SceneNode>(children[index]) : nullptr;
}

// "x,y,z wxh" of each zone picture in the group (position and scale, whole pixels), sorted.
std::vector<std::string> Zones(const IntrusivePtr<SceneNode>& group) {
  std::vector<std::string> out;
  if (!group) return out;
  for (const auto& child : group->ChildSnapshot()) {
    const auto node = StaticPointerCast<SceneNode>(child);
    const Vector3f& p = *node->GetPosition();
    const Vector2f& s = *node->GetScale();
    // The casts cut towards zero, so 848.5 becomes 848 and 763.7 becomes 763.
    out.push_back(std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + "," +
                  std::to_string(static_cast<int>(p.z)) + " " + std::to_string(static_cast<int>(s.x)) + "x" +
                  std::to_string(static_cast<int>(s.y)));
  }
  // The order is that of text, not of numbers: "1000" would come before "169". Expected lists have
  // to be written in that order.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(BattleSessionShotZones, NoSpreadInRangeShowsOnlyTheMarkers) {
  BattleSession& session = Session();
  session.ShowShotZones(UnitOf(7701), CellPoint(9, 5), Weapon(58001), false);
  EXPECT_FALSE(session.areaNode);
  ASSERT_TRUE(session.areaNode2);
  EXPECT_EQ(ChildPositions(session.areaNode2), (std::vector<std::string>{"-150,-60,0"})) << "8801 at (9, 5)";
  EXPECT_EQ(*session.areaNode2->GetPosition(), Vector3f(0.0f, 0.0f, -20.0f));
  EXPECT_EQ(session.areaNode2->GetLayer(), 3);
  EXPECT_EQ(Child(session.areaNode2, 0)->GetLayer(), 3);

  // Without a weapon only clearing.
  const IntrusivePtr<SceneNode> markers = session.areaNode2;
  // The extra reference keeps the old node object readable after the session has dropped it, so
  // IsAlive can show that the node itself was ended.
  session.ShowShotZones(UnitOf(7701), CellPoint(9, 5), nullptr, false);
  EXPECT_FALSE(session.areaNode2);
  EXPECT_FALSE(markers->IsAlive());
}

TEST_F(BattleSessionShotZones, BeyondRangeShowsTheRings) {
  // The unit stands on (5, 5), so the aim at (17, 5) is 12 cells away, past the range of both
  // weapons.
  BattleSession& session = Session();
  // Rifle: 1 to 10 cells, no inner ring below 2.
  session.ShowShotZones(UnitOf(7701), CellPoint(17, 5), Weapon(50001), false);
  ASSERT_TRUE(session.areaNode);
  EXPECT_EQ(*session.areaNode->GetPosition(), Vector3f(-270.0f, 0.0f, -2.0f));
  EXPECT_EQ(session.areaNode->GetLayer(), 3);
  // The ring of 10 cells: (60, 30) × √2 × 10 = (848.5, 424.3).
  EXPECT_EQ(Zones(session.areaNode), (std::vector<std::string>{"0,0,-2 848x424"}));

  // Heavy gun: 2 to 9 cells; the inner ring joins.
  session.ShowShotZones(UnitOf(7701), CellPoint(17, 5), Weapon(56001), false);
  // Inner ring: 84.85 × 2 = 169.7 by 84.85. Outer ring: 84.85 × 9 = 763.7 by 381.8.
  EXPECT_EQ(Zones(session.areaNode), (std::vector<std::string>{"0,0,-2 169x84", "0,0,-2 763x381"}));
}

TEST_F(BattleSessionShotZones, AGrenadeAlwaysShowsTheSplashCircle) {
  BattleSession& session = Session();
  // In range (2 to 6): the splash circle of 1.5 cells at B − A = (120, -60) only.
  session.ShowShotZones(UnitOf(7701), CellPoint(9, 5), Weapon(59001), false);
  EXPECT_EQ(Zones(session.areaNode), (std::vector<std::string>{"120,-60,-2 127x63"}));
  // Too near: both rings and the circle around (6, 5) at (30, -15).
  session.ShowShotZones(UnitOf(7701), CellPoint(6, 5), Weapon(59001), false);
  // One cell is below the minimum of 2. The outer ring of 6 cells is 509.1 by 254.6, and the
  // circle keeps its 127.3 by 63.6.
  EXPECT_EQ(Zones(session.areaNode),
            (std::vector<std::string>{"0,0,-2 169x84", "0,0,-2 509x254", "30,-15,-2 127x63"}));
}

TEST_F(BattleSessionShotZones, ASpreadingWeaponInRangeShowsTheCone) {
  BattleSession& session = Session();
  // Rifle, spread 0.3, aim (4, 0): the unit direction (0.7071, -0.7071) and its turns by ±0.15.
  session.ShowShotZones(UnitOf(7701), CellPoint(9, 5), Weapon(50001), false);
  const IntrusivePtr<SceneNode> cone = session.areaNode;
  ASSERT_TRUE(cone);
  EXPECT_EQ(*cone->GetPosition(), Vector3f(-270.0f, 0.0f, -2.0f));
  // The cone's corners are unit vectors, and the node scale stretches them to the range: 10 cells
  // × 30√2 = 424.264, half of that in height.
  ExpectScale(cone, 424.264f, 212.132f);
  const VisualProperties& looks = *cone->GetVisualProperties();
  // The aim lies at -0.7854 rad. Corner 1 is turned to -0.6354, which gives (0.8049, -0.5935), and
  // corner 3 to -0.9354, which gives (0.5935, -0.8049). Corner 2 is the tip at the unit.
  const float xs[] = {0.70711f, 0.80486f, 0.0f, 0.59346f};
  const float ys[] = {-0.70711f, -0.59346f, 0.0f, -0.80486f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(looks.vertex[i].x, xs[i], 1e-4f) << i;
    EXPECT_NEAR(looks.vertex[i].y, ys[i], 1e-4f) << i;
  }
  // Alpha 0x60 (96): near damage 12 is the top, far 7.5 gives 60.
  EXPECT_EQ(looks.color[0], 0x3CFF4040u);
  // 7.5 / 12 × 96 = 60 = 0x3C on the three far corners; only the tip, corner 2, has the full 0x60.
  EXPECT_EQ(looks.color[1], 0x3CFF4040u);
  EXPECT_EQ(looks.color[2], 0x60FF4040u);
  EXPECT_EQ(looks.color[3], 0x3CFF4040u);
  // With showRange the rings show instead.
  session.ShowShotZones(UnitOf(7701), CellPoint(9, 5), Weapon(50001), true);
  EXPECT_EQ(Zones(session.areaNode), (std::vector<std::string>{"0,0,-2 848x424"}));
}

TEST_F(BattleSessionShotZones, HittingAnOwnUnitWarnsWithCursor20) {
  BattleSession& session = Session();
  // A known start value, so that the 0 after the first call can be told from the warning.
  session.gameScreen->SetCursor(0);
  session.ShowShotZones(UnitOf(7701), CellPoint(9, 5), Weapon(58001), false);
  EXPECT_EQ(Cursor(), 0) << "an enemy";
  session.ShowShotZones(UnitOf(7701), CellPoint(3, 3), Weapon(58001), false);
  EXPECT_EQ(Cursor(), 20);
}

}  // namespace
}  // namespace qlx::test
