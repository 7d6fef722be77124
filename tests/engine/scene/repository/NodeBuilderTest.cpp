/*
 * Checks the nodes that the scene repository builds directly in code: picture frames, single
 * lines, polylines and box outlines. Each test asks the shared repository for a shape and then
 * reads position, scale and visual properties from the children. Children are not kept in the
 * order they were added, so the frame test swaps in a graph that records registrations, and the
 * other tests count, sort or search. Joints and line thickness are settings on the repository that
 * affect what is built after they are set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

// Records the nodes registered under a registered parent, in the order AddChild registers them.
class RecordingGraph : public SceneGraph {
 public:
  // Notes the node before forwarding, so a parent would be listed ahead of anything the base call
  // registers beneath it.
  bool Register(HierarchyNode* node, bool recursive, bool reg) override {
    registered.push_back(node);
    return SceneGraph::Register(node, recursive, reg);
  }
  std::vector<HierarchyNode*> registered;
};

class NodeBuilder : public NodeFileFixture {
 protected:
  // The cast is unchecked, so the node must really be a SceneNode; the reference is good while
  // that node lives.
  static const VisualProperties& Looks(const HierarchyNode* node) {
    return *static_cast<const SceneNode*>(node)->GetVisualProperties();
  }
  static const SceneNode& Scene(const HierarchyNode* node) { return *static_cast<const SceneNode*>(node); }
};

TEST_F(NodeBuilder, FrameAddsEightPartsAndTheBackgroundInOrder) {
  auto graph = std::make_unique<RecordingGraph>();
  // Keep the raw pointer now, because the move below leaves the unique_ptr empty.
  RecordingGraph* recorder = graph.get();
  SceneGraph::InstallForTest(std::move(graph));
  IntrusivePtr<SceneNode> sample = Repository().CreateNode("/sample/nodes/corner.xml", 0);
  ASSERT_TRUE(sample);
  struct Part {
    Vector3f position;
    Vector2f scale;
  };
  // Corners come first, then the left and right edges, the top and bottom edges, and the
  // background. One corner picture serves all four corners by mirroring: a scale of -1 in x at x =
  // -100, and -1 in y at y = 50.
  const Part expected[] = {
      {{-100, -50, -0.01f}, {-1, 1}}, {{100, -50, -0.01f}, {1, 1}}, {{-100, 50, -0.01f}, {-1, -1}},
      {{100, 50, -0.01f}, {1, -1}},   {{-100, 0, -0.01f}, {-1, 1}}, {{100, 0, -0.01f}, {1, 1}},
      {{0, -50, -0.01f}, {1, 1}},     {{0, 50, -0.01f}, {1, -1}},   {{0, 0, -0.005f}, {1, 1}},
  };
  for (uint32_t background : {0u, 0x80000000u}) {
    SCOPED_TRACE(background);
    auto parent = MakeIntrusive<SceneNode>();
    recorder->Register(parent.get(), false, true);
    // Drops the record of the parent itself, so index 0 is the first frame part.
    recorder->registered.clear();
    Repository().CreateFrame(sample, background, 6.0f, 4.0f, parent, -100, -50, 100, 50);
    const size_t parts = background == 0 ? 8u : 9u;
    ASSERT_EQ(parent->ChildSnapshot().size(), parts);
    ASSERT_EQ(recorder->registered.size(), parts);
    for (size_t i = 0; i < parts; ++i) {
      SCOPED_TRACE(i);
      const SceneNode& part = Scene(recorder->registered[i]);
      EXPECT_EQ(*part.GetPosition(), expected[i].position);
      EXPECT_EQ(*part.GetScale(), expected[i].scale);
    }
    const VisualProperties& corner = Looks(recorder->registered[1]);
    EXPECT_EQ(corner.width, 16.0f);
    EXPECT_EQ(corner.anchorx, 8.0f);
    // The side edges stretch between the corners: the rectangle is 100 high and a corner is 16,
    // leaving 84. The texture offset of 15 is the 16 pixel picture less the 1 pixel strip.
    for (size_t edge : {4u, 5u}) {
      const VisualProperties& looks = Looks(recorder->registered[edge]);
      EXPECT_EQ(looks.height, 1.0f);
      EXPECT_EQ(looks.anchory, 0.5f);
      EXPECT_EQ(looks.textureoffsety, 15.0f);
      EXPECT_EQ(looks.boundheight, 84.0f);
    }
    // The same sum across the width: 200 - 16 = 184.
    for (size_t edge : {6u, 7u}) {
      const VisualProperties& looks = Looks(recorder->registered[edge]);
      EXPECT_EQ(looks.width, 1.0f);
      EXPECT_EQ(looks.anchorx, 0.5f);
      EXPECT_EQ(looks.textureoffsetx, 0.0f);
      EXPECT_EQ(looks.boundwidth, 184.0f);
    }
    // The background outgrows the rectangle by the two size arguments: 200 + 6 wide and 100 + 4
    // high.
    if (background != 0) {
      const VisualProperties& looks = Looks(recorder->registered[8]);
      EXPECT_EQ(looks.width, 206.0f);
      EXPECT_EQ(looks.height, 104.0f);
      EXPECT_EQ(looks.color[0], background);
    }
    for (const auto& child : parent->ChildSnapshot()) EXPECT_TRUE(child->ChildSnapshot().empty());
  }
}

// Covers a frame with no sample and one whose sample cannot be found; the node itself still loads.
TEST_F(NodeBuilder, FrameElementWithoutSampleAddsNothing) {
  IntrusivePtr<SceneNode> node = Load(
      "<node><frame><bgcolor>0xFF000000</bgcolor></frame><frame><sample>/sample/nodes/none.xml</sample>"
      "</frame></node>");
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->ChildSnapshot().empty());
}

TEST_F(NodeBuilder, PolylineSegmentsAndJoints) {
  struct Case {
    std::vector<Vector2f> points;
    bool closed;
    bool joints;
    size_t children;
  };
  const std::vector<Vector2f> three = {{0, 0}, {10, 0}, {10, 10}};
  // With joints on, the child count is twice the segment count: three open points give 2 segments
  // and 2 joints, closing them gives 3 and 3.
  const Case cases[] = {
      {three, false, true, 4}, {three, true, true, 6}, {{{5, 5}}, true, true, 2},
      {three, true, false, 3}, {{}, true, true, 0},
  };
  for (const Case& c : cases) {
    Repository().SetJoints(c.joints);
    IntrusivePtr<SceneNode> line = Repository().CreatePolyline(c.points, 0xFF00FF00u, c.closed);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->ChildSnapshot().size(), c.children);
  }
  Repository().SetJoints(true);
  IntrusivePtr<SceneNode> dot = Repository().CreatePolyline({{5, 5}}, 0xFF00FF00u, true);
  size_t zeroLength = 0;
  // A closed single point is joined to itself, so one child is a segment of length 0 and the other
  // is its joint.
  for (const auto& child : dot->ChildSnapshot()) zeroLength += Looks(child.get()).width == 0.0f ? 1 : 0;
  EXPECT_EQ(zeroLength, 1u);
}

TEST_F(NodeBuilder, BoxOutlineSortsXAndYOnly) {
  // x and y are sorted to 0..10 and 0..20 while z stays in argument order, so the low corner has z
  // 0 and the high one z 4. Swapping the points whole would exchange the 1s and 3s below.
  IntrusivePtr<SceneNode> box = Repository().CreateBoxOutline({10, 20, 0}, {0, 0, 4}, 0xFFFFFFFFu);
  ASSERT_EQ(box->ChildSnapshot().size(), 4u);
  std::vector<std::vector<float>> midpoints;
  for (const auto& child : box->ChildSnapshot()) {
    const Vector3f& p = *Scene(child.get()).GetPosition();
    midpoints.push_back({p.x, p.y, p.z});
  }
  std::sort(midpoints.begin(), midpoints.end());
  const std::vector<std::vector<float>> expected = {{0, 10, 1}, {5, 0, 1}, {5, 20, 3}, {10, 10, 3}};
  EXPECT_EQ(midpoints, expected);
  IntrusivePtr<SceneNode> rect = Repository().CreateRectOutline({0, 0}, {4, 2}, 0xFFFFFFFFu);
  EXPECT_EQ(rect->ChildSnapshot().size(), 4u);
}

// From (2, 3) to (5, 7) is (3, 4), so the length is 5 and the middle is (3.5, 5).
TEST_F(NodeBuilder, LineTurnsByPlanarAngleAndKeepsItsThickness) {
  const Vector3f a(2, 3, 0);
  const Vector3f b(5, 7, 0);
  IntrusivePtr<SceneNode> thin = Repository().CreateLine(a, b, 0xFF112233u);
  EXPECT_EQ(*thin->GetRotation(), (b - a).PlanarAngle());
  EXPECT_EQ(*thin->GetPosition(), Vector3f(3.5f, 5.0f, 0.0f));
  EXPECT_EQ(thin->GetVisualProperties()->width, 5.0f);
  EXPECT_EQ(thin->GetVisualProperties()->height, 1.0f);
  EXPECT_EQ(thin->GetVisualProperties()->anchory, 0.5f);
  EXPECT_TRUE(thin->GetVisualProperties()->ignore_scale_y);
  EXPECT_EQ(thin->GetVisualProperties()->color[3], 0xFF112233u);
  // Thickness is taken when a line is made; the thin line keeps its height of 1.
  Repository().SetLineThickness(4.0f);
  IntrusivePtr<SceneNode> thick = Repository().CreateLine(a, b, 0xFF112233u);
  EXPECT_EQ(thick->GetVisualProperties()->height, 4.0f);
  EXPECT_EQ(thin->GetVisualProperties()->height, 1.0f);
  IntrusivePtr<SceneNode> route = Repository().CreatePolyline({{0, 0}, {8, 0}}, 0xFFFFFFFFu, false);
  float jointSide = 0.0f;
  for (const auto& child : route->ChildSnapshot()) {
    // Segments ignore the y scale; a child that also ignores the x scale is taken to be the joint.
    if (Looks(child.get()).ignore_scale_x) jointSide = Looks(child.get()).width;
  }
  EXPECT_EQ(jointSide, 20.0f);
}

}  // namespace
}  // namespace qlx::test
