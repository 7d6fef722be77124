/*
 * Checks the clip rectangle that takes effect for a node and the bounds of a node with its
 * children. The clip tests walk from a child up through its parents, shifting and intersecting
 * their regions on the way. The bounds tests merge quads in the root's own frame and check which
 * nodes are left out, then use such bounds to align a node to an anchor point. When nothing can be
 * merged, both corners of the bounds are the node's local position.
 */
#include <gtest/gtest.h>

#include "tests/engine/scene/node/NodeFixture.h"

namespace qlx::test {
namespace {

struct Rect {
  float x1, y1, x2, y2;
};

class NodeClipTest : public NodeFixture {
 protected:
  // Gathers the four output values in one Rect. Without a stop node the walk goes up to the
  // topmost parent.
  static Rect Clip(const SceneNode& node, const HierarchyNode* stop = nullptr) {
    Rect r{};
    node.GetEffectiveClipRect(r.x1, r.y1, r.x2, r.y2, stop);
    return r;
  }
};

// own is the clip region set on the child. parentScale is set on the child as well, so that the
// parent's box keeps its size.
struct ClipCase {
  const char* name;
  Rect own;
  Vector3f childPosition;
  Vector2f parentScale;
  Rect expected;
};

TEST_F(NodeClipTest, EffectiveRectangleTable) {
  // The parent clips to (0, 0)–(100, 100) around its own position.
  const ClipCase cases[] = {
      {"invalid own takes parent's", {0, 0, 0, 0}, {0, 0, 0}, {1, 1}, {0, 0, 100, 100}},
      {"parent moved into child frame", {0, 0, 0, 0}, {30, 40, 0}, {1, 1}, {-30, -40, 70, 60}},
      {"intersection", {50, 50, 150, 150}, {0, 0, 0}, {1, 1}, {50, 50, 100, 100}},
      {"swapped corners", {150, 150, 50, 50}, {0, 0, 0}, {1, 1}, {50, 50, 100, 100}},
      {"disjoint to the right ends on the nearer edge",
       {200, 10, 300, 90},
       {0, 0, 0},
       {1, 1},
       {100, 10, 100, 90}},
      {"disjoint below", {10, 200, 90, 300}, {0, 0, 0}, {1, 1}, {10, 100, 90, 100}},
      {"scale multiplies", {0, 0, 40, 40}, {0, 0, 0}, {2, 0.5f}, {0, 0, 80, 20}},
  };
  // An own region of zero size counts as none and leaves the parent's. A child at (30, 40) sees
  // the parent's box shifted by the opposite amount, 0 − 30 = −30 to 100 − 30 = 70. Regions that
  // do not meet collapse to zero width or height on the parent's edge, so 200 to 300 against 0 to
  // 100 gives 100 to 100. Scale (2, 0.5) turns 40 by 40 into 80 by 20.
  for (const ClipCase& c : cases) {
    auto parent = MakeNode();
    parent->SetClipRegion(0, 0, 100, 100);
    auto child = MakeNode();
    child->SetClipRegion(c.own.x1, c.own.y1, c.own.x2, c.own.y2);
    child->SetPosition(c.childPosition, true);
    parent->AddChild(child);
    // Scale only the child so the parent's box stays as given.
    child->SetScale(c.parentScale, true);
    const Rect r = Clip(*child);
    EXPECT_FLOAT_EQ(r.x1, c.expected.x1) << c.name;
    EXPECT_FLOAT_EQ(r.y1, c.expected.y1) << c.name;
    EXPECT_FLOAT_EQ(r.x2, c.expected.x2) << c.name;
    EXPECT_FLOAT_EQ(r.y2, c.expected.y2) << c.name;
  }
}

TEST_F(NodeClipTest, StopNodeEndsTheWalk) {
  auto grandparent = MakeNode();
  grandparent->SetClipRegion(0, 0, 10, 10);
  auto parent = MakeNode();
  parent->SetClipRegion(0, 0, 100, 100);
  auto child = MakeNode();
  parent->AddChild(child);
  grandparent->AddChild(parent);
  EXPECT_FLOAT_EQ(Clip(*child).x2, 10.0f);
  // The stop node's own region still counts and only the nodes above it are left out: the parent's
  // 100 applies, the grandparent's 10 does not.
  EXPECT_FLOAT_EQ(Clip(*child, parent.get()).x2, 100.0f);
  // Stopping at the child leaves just its own region, which was never set.
  EXPECT_FLOAT_EQ(Clip(*child, child.get()).x2, 0.0f);
}

class NodeBoundsTest : public NodeFixture {
 protected:
  // Being centred, a quad of 20 by 10 covers (−10, −5) to (10, 5) around its position.
  IntrusivePtr<SceneNode> Quad(float w, float h, Vector3f at) {
    auto node = MakeNode();
    node->SetVisualProperties(VisualProperties(w, h, -1, -1));  // anchored at its centre
    node->SetPosition(at, true);
    return node;
  }
};

TEST_F(NodeBoundsTest, WithoutVisualsMinAndMaxAreLocalPosition) {
  auto node = MakeNode();
  node->SetPositionXYZ(12, 34, 0);
  // A child without visuals has no extent to add, so the fallback still applies.
  node->AddChild(MakeNode());
  Vector2f min, max;
  node->GetBounds(min, max, true, false);
  EXPECT_EQ(min, Vector2f(12, 34));
  EXPECT_EQ(max, Vector2f(12, 34));
}

TEST_F(NodeBoundsTest, CandidatesTable) {
  auto root = MakeNode();
  root->SetPositionXYZ(500, 500, 0);
  auto a = Quad(20, 10, {0, 0, 0});
  auto b = Quad(10, 10, {100, 0, 0});
  root->AddChild(a);
  root->AddChild(b);
  Vector2f min, max;
  // The root's own place at (500, 500) does not enter: b lies at 100 and reaches 100 + 5 = 105.
  root->GetBounds(min, max, true, false);
  EXPECT_EQ(min, Vector2f(-10, -5));
  EXPECT_EQ(max, Vector2f(105, 5));

  // Turned more than 0.03 rad against the root: not counted.
  b->SetRotation(0.05f, true);
  root->GetBounds(min, max, true, false);
  EXPECT_EQ(max, Vector2f(10, 5));
  b->SetRotation(0.02f, true);
  root->GetBounds(min, max, true, false);
  // Below the limit the node counts, but its turn is ignored. Turning the corners by 0.02 would
  // give about 105.1.
  EXPECT_EQ(max.x, 105.0f);

  // Expired nodes do not count; hidden ones only without the visible-and-clipped flag.
  b->Expire(false);
  root->GetBounds(min, max, true, false);
  EXPECT_EQ(max.x, 10.0f);
  a->SetVisible(false, false, true);
  root->GetBounds(min, max, true, false);
  EXPECT_EQ(max.x, 10.0f);
  // With the flag set the hidden a drops out too, and b has expired, so only the root's local
  // position is left.
  root->GetBounds(min, max, true, true);
  EXPECT_EQ(min, Vector2f(500, 500));
}

TEST_F(NodeBoundsTest, CornerOffsetsAndScale) {
  auto root = MakeNode();
  auto a = Quad(20, 10, {0, 0, 0});
  VisualProperties properties = *a->GetVisualProperties();
  // A vertex takes the place of its corner and is not added to it; a sum would put corner 0 at
  // (−40, −7). Corners 1 and 3 keep the places given by the size.
  properties.vertex[0] = Vector2f(-30, -2);
  properties.vertex[2] = Vector2f(4, 8);
  a->SetVisualProperties(properties);
  a->SetScaleXY(2, 3);
  root->AddChild(a);
  Vector2f min, max;
  root->GetBounds(min, max, false, false);
  // Corners: (−30, −2), (10, −5), (4, 8), (−10, 5) scaled by (2, 3).
  EXPECT_EQ(min, Vector2f(-60, -15));
  // Different corners set the limits: corner 0 gives −30·2 = −60, corner 1 gives −5·3 = −15 and
  // 10·2 = 20, corner 2 gives 8·3 = 24.
  EXPECT_EQ(max, Vector2f(20, 24));
}

TEST_F(NodeBoundsTest, VisibleAndClippedLimitsAndSkips) {
  auto root = MakeNode();
  root->SetClipRegion(0, 0, 50, 50);
  auto inside = Quad(100, 100, {0, 0, 0});
  root->AddChild(inside);
  Vector2f min, max;
  root->GetBounds(min, max, false, true);
  EXPECT_EQ(min, Vector2f(0, 0));
  // The quad reaches from −50 to 50. The far edge is held one unit inside the clip region, at 50 −
  // 1 = 49.
  EXPECT_EQ(max, Vector2f(49, 49));
  inside->SetPositionXYZ(200, 0, 0);
  root->GetBounds(min, max, false, true);
  EXPECT_EQ(min, Vector2f(0, 0));  // skipped: nothing merged, the root's local position
  EXPECT_EQ(max, Vector2f(0, 0));
}

TEST_F(NodeBoundsTest, SetAlignedPositionTable) {
  // Code 0 centres on either axis. Horizontal 1 and 2 put the low or high x edge on the anchor,
  // vertical 3 and 4 the low or high y edge: with 1 the node goes to 110, as 110 − 10 = 100. A
  // code that does not belong to its axis leaves that coordinate as it was, and z is kept
  // throughout.
  struct Case {
    int32_t horizontal, vertical;
    Vector2f expected;
  };
  // Bounds of the quad: (−10, −5)–(10, 5) around the node; anchor (100, 200); start at (7, 9).
  const Case cases[] = {
      {0, 0, {100, 200}}, {1, 3, {110, 205}}, {2, 4, {90, 195}}, {5, 1, {7, 9}}, {0, 2, {100, 9}}};
  for (const Case& c : cases) {
    auto node = Quad(20, 10, {7, 9, 3});
    node->SetAlignedPosition(Vector2f(100, 200), c.horizontal, c.vertical, false);
    EXPECT_EQ(node->GetPosition()->x, c.expected.x) << c.horizontal << "/" << c.vertical;
    EXPECT_EQ(node->GetPosition()->y, c.expected.y) << c.horizontal << "/" << c.vertical;
    EXPECT_EQ(node->GetPosition()->z, 3.0f);
  }
}

}  // namespace
}  // namespace qlx::test
