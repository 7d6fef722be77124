/*
 * Checks the route the session draws from the selected unit to the hovered cell: its strokes, the
 * cursor it asks for and whether a click may start the walk. The fixture selects a unit, builds
 * the distance wave from its cell and sets a known cursor; Preview then sets the hovered cell and
 * calls ShowRoutePreview with a number of points. Strokes and Ghost read the result back from the
 * children of the session's route node. A case that puts an object on the map has to build the
 * wave again before it previews.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/battle/UnitWayPointManager.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/client/battle/MovesFixture.h"

namespace qlx::test {
namespace {

// One polyline of the route group: its line count, width and colour.
struct RouteStroke {
  size_t lines = 0;
  float width = 0.0f;
  uint32_t colour = 0;
  bool operator==(const RouteStroke&) const = default;
};

// Own unit 7701 at (2, 2) selected on a free 30 × 10 map with a walled-in cell at (27, 8); its distance
// wave built; the cursor at 7.
class BattleSessionRoutePreview : public MovesFixture {
 protected:
  void SetUp() override {
    MovesFixture::SetUp();
    std::vector<std::string> rows(10, std::string(30, '.'));
    // Columns 26 to 28 of rows 7 to 9 form a ring of walls around (27, 8). That cell is free
    // itself, yet no path leads to it.
    rows[7].replace(26, 3, "###");
    rows[8].replace(26, 3, "#.#");
    rows[9].replace(26, 3, "###");
    DrawBattle(rows, {{.id = 7701, .cell = CellPoint(2, 2)}});
    // The id is set directly, without SelectUnit, so the wave is built by hand on the next line.
    Session().selectedUnitId = 7701;
    BuildRouteFinder(CellPoint(2, 2));
    // The cases below expect 10, 4 or an untouched 7, so this start value tells a cursor that was
    // left alone from one that was set.
    Session().gameScreen->SetCursor(7);
  }
  static void Preview(CellPoint target, int32_t points) {
    // The target travels through the session's hoverCell; the call itself takes the points alone.
    Session().hoverCell = target;
    Session().ShowRoutePreview(points);
  }
  static int32_t Cursor() { return Session().gameScreen->GetRequestedCursor(); }
  // The polylines of the route group, thick first.
  static std::vector<RouteStroke> Strokes() {
    std::vector<RouteStroke> strokes;
    if (!Session().routeNode) return strokes;
    for (const IntrusivePtr<HierarchyNode>& child : Session().routeNode->ChildSnapshot()) {
      auto* node = dynamic_cast<SceneNode*>(child.get());
      // Layer 4 holds the ghost, which is no stroke.
      if (node == nullptr || node->GetLayer() == 4) continue;
      // The segments of the polyline; its joints scale with neither axis.
      RouteStroke stroke;
      for (const IntrusivePtr<HierarchyNode>& part : node->ChildSnapshot()) {
        const auto* line = dynamic_cast<SceneNode*>(part.get());
        if (line == nullptr || line->GetVisualProperties()->ignore_scale_x) continue;
        ++stroke.lines;
        // A segment is a quad stretched along its length, so its height is the width of the line.
        // Width and colour are those of the last segment read.
        stroke.width = line->GetVisualProperties()->height;
        stroke.colour = line->GetVisualProperties()->color[0];
      }
      if (stroke.lines > 0) strokes.push_back(stroke);
    }
    // The thick stroke comes first whatever the order of the children, so the cases can compare by
    // index.
    std::sort(strokes.begin(), strokes.end(),
              [](const RouteStroke& a, const RouteStroke& b) { return a.width > b.width; });
    return strokes;
  }
  // The returned pointer is borrowed from the route group: read it before another preview replaces
  // the group. It is null without a group or without a child on layer 4.
  static SceneNode* Ghost() {
    if (!Session().routeNode) return nullptr;
    for (const IntrusivePtr<HierarchyNode>& child : Session().routeNode->ChildSnapshot()) {
      auto* node = dynamic_cast<SceneNode*>(child.get());
      if (node != nullptr && node->GetLayer() == 4) return node;
    }
    return nullptr;
  }
};

TEST_F(BattleSessionRoutePreview, ThreeStepsWithFivePointsAreThreeSolidGreenDashes) {
  Preview(CellPoint(5, 2), 5);
  EXPECT_TRUE(Session().routePreviewValid);
  EXPECT_EQ(Cursor(), 10);
  // From (2, 2) to (5, 2) are 3 steps, within the 5 points, so there is one stroke and no tail.
  // Its line count is 2 x 3 - 1 = 5.
  EXPECT_EQ(Strokes(), (std::vector<RouteStroke>{{5, 4.0f, 0xFF00FF00u}}));
  EXPECT_EQ(Session().routeNode->GetLayer(), 3);
}

TEST_F(BattleSessionRoutePreview, EightStepsAddTheFaintTailAndStayValid) {
  Preview(CellPoint(10, 2), 5);
  EXPECT_TRUE(Session().routePreviewValid);
  EXPECT_EQ(Cursor(), 7);
  // Five of the eight steps are paid for: 2 x 5 - 1 = 9 solid lines. The tail's 7 fits the four
  // cells x = 7 to 10, with the cell where the points run out counted in.
  EXPECT_EQ(Strokes(), (std::vector<RouteStroke>{{9, 4.0f, 0xFF00FF00u}, {7, 1.0f, 0x6600FF00u}}));
}

// Each joint of both polylines shows the whole of the step's dot (16 × 16) at the joint's size, tinted as its
// line; the lines themselves stay plain.
TEST_F(BattleSessionRoutePreview, EachJointOfTheRouteIsAStepsDot) {
  struct Joint {
    uint32_t colour;
    float drawn;
    bool operator==(const Joint&) const = default;
  };
  Preview(CellPoint(10, 2), 5);
  ASSERT_TRUE(Session().routeNode);
  std::vector<Joint> joints;
  for (const IntrusivePtr<HierarchyNode>& child : Session().routeNode->ChildSnapshot()) {
    auto* node = dynamic_cast<SceneNode*>(child.get());
    if (node == nullptr || node->GetLayer() == 4) continue;
    for (const IntrusivePtr<HierarchyNode>& part : node->ChildSnapshot()) {
      const auto* quad = dynamic_cast<SceneNode*>(part.get());
      if (quad == nullptr) continue;
      const VisualProperties& looks = *quad->GetVisualProperties();
      if (!looks.ignore_scale_x) {
        EXPECT_EQ(quad->GetTextureName(), u"");
        continue;
      }
      EXPECT_EQ(quad->GetTextureName(), u"/texture/sample/route_step.png");
      EXPECT_EQ(looks.width, 16.0f);
      EXPECT_EQ(looks.height, 16.0f);
      EXPECT_EQ(looks.boundheight, looks.boundwidth);
      joints.push_back({looks.color[0], looks.boundwidth});
    }
  }
  // Solid joints are drawn at 20 and faint ones at 5. The total of 16 is 9 + 7, so no joint has
  // another size or tint.
  EXPECT_EQ(std::count(joints.begin(), joints.end(), Joint{0xFF00FF00u, 20.0f}), 9);
  EXPECT_EQ(std::count(joints.begin(), joints.end(), Joint{0x6600FF00u, 5.0f}), 7);
  EXPECT_EQ(joints.size(), 16u);
}

TEST_F(BattleSessionRoutePreview, TwentyStepsAreRedAndRefused) {
  Preview(CellPoint(22, 2), 5);
  EXPECT_FALSE(Session().routePreviewValid);
  EXPECT_EQ(Cursor(), 4);
  const std::vector<RouteStroke> strokes = Strokes();
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[0].colour, 0xFFFF0000u);
  EXPECT_EQ(strokes[1].colour, 0x66FF0000u);
  // A click on the refused target must neither send a request nor leave a walk pending.
  Session().OnCellAction(CellPoint(22, 2), true, false);
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(Session().pendingAction, nullptr);
}

TEST_F(BattleSessionRoutePreview, AChestThreeAwayIsAWalkThatActs) {
  Place("container-chest", CellPoint(5, 2), 9001, 2);
  // The wave from SetUp knows nothing of the chest, so it is built again after the chest is
  // placed.
  BuildRouteFinder(CellPoint(2, 2));
  Preview(CellPoint(5, 2), 5);
  EXPECT_TRUE(Session().routePreviewValid);
  // The chest cannot be entered: the cursor stays.
  EXPECT_EQ(Cursor(), 7);
  // The walk ends beside the chest at (4, 2), which is 2 steps and 2 x 2 - 1 = 3 lines.
  EXPECT_EQ(Strokes(), (std::vector<RouteStroke>{{3, 4.0f, 0xFF00FF00u}}));
}

// The unit already stands beside the door, so there is no step to draw: no route node, no valid
// route and an untouched cursor.
TEST_F(BattleSessionRoutePreview, ADoorNextToTheUnitOnlyShowsTheLabel) {
  Place("door", CellPoint(3, 2), 9200);
  BuildRouteFinder(CellPoint(2, 2));
  Preview(CellPoint(3, 2), 5);
  EXPECT_EQ(Session().routeNode, nullptr);
  EXPECT_FALSE(Session().routePreviewValid);
  EXPECT_EQ(Cursor(), 7);
}

// Three reasons to draw nothing, tried one by one: an action mode, a pending walk and no points.
// Each is taken back before the next, so that one reason alone is at work.
TEST_F(BattleSessionRoutePreview, NothingIsDrawnInAModeOrDuringAWalk) {
  Session().actionMode = 2;
  Preview(CellPoint(5, 2), 5);
  EXPECT_EQ(Session().routeNode, nullptr);
  EXPECT_FALSE(Session().routePreviewValid);
  Session().actionMode = 0;
  Session().pendingAction = MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{}, false);
  Preview(CellPoint(5, 2), 5);
  EXPECT_EQ(Session().routeNode, nullptr);
  Session().pendingAction = nullptr;
  Preview(CellPoint(5, 2), 0);
  EXPECT_EQ(Session().routeNode, nullptr);
}

// Unlike a route that is too long, an unreachable target gives no stroke at all and no points
// label, but the cursor is the same 4.
TEST_F(BattleSessionRoutePreview, AnUnreachedTargetIsRefusedWithoutALabel) {
  Preview(CellPoint(27, 8), 5);
  EXPECT_FALSE(Session().routePreviewValid);
  EXPECT_EQ(Cursor(), 4);
  EXPECT_EQ(Session().apTextNode, nullptr);
  EXPECT_TRUE(Strokes().empty());
  Session().OnCellAction(CellPoint(27, 8), true, false);
  EXPECT_EQ(Session().pendingAction, nullptr);
}

TEST_F(BattleSessionRoutePreview, TheGhostStandsWhereThePointsRunOut) {
  Preview(CellPoint(10, 2), 5);
  SceneNode* ghost = Ghost();
  ASSERT_NE(ghost, nullptr);
  // The unit starts at x = 2 and has 5 points, so they run out at (7, 2). The ghost's depth is its
  // negated screen y.
  const Vector2f cell = qlx::BattleMapView::Instance().CellToScreen(CellPoint(7, 2), false);
  EXPECT_EQ(ghost->GetPosition()->x, cell.x);
  EXPECT_EQ(ghost->GetPosition()->y, cell.y);
  EXPECT_EQ(ghost->GetPosition()->z, -cell.y);
}

TEST_F(BattleSessionRoutePreview, ARouteThroughColumn255IsSafe) {
  // Both targets lie off the 30 x 10 map, one past its right edge and one before its left, and
  // both are refused.
  Preview(CellPoint(255, 2), 5);
  EXPECT_FALSE(Session().routePreviewValid);
  Preview(CellPoint(-5, 3), 5);
  EXPECT_FALSE(Session().routePreviewValid);
}

}  // namespace
}  // namespace qlx::test
