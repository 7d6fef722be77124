/*
 * Checks where the periodic FPS line goes when debuginfo is on. With font 0 loaded, Frame turns
 * the line into a short-lived node with one child per character, all on layer 100; without it the
 * line goes to the log. The clock is advanced by hand, so creation, expiry and replacement fall on
 * exact milliseconds.
 */
#include "engine/core/tasks/TaskManager.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test {
namespace {

using SceneGraphStatsNode = GraphFixture;

// The registered nodes on a layer.
std::vector<IntrusivePtr<HierarchyNode>> OnLayer(const SceneGraph& graph, int32_t layer) {
  std::vector<IntrusivePtr<HierarchyNode>> nodes;
  for (const auto& [key, node] : graph.GetDrawSet().GetEntries()) {
    const auto* visual = dynamic_cast<const VisualNode*>(node.get());
    if (visual != nullptr && visual->GetLayer() == layer) nodes.push_back(node);
  }
  return nodes;
}

TEST_F(SceneGraphStatsNode, WithFontZeroTheLineBecomesANode) {
  Font::Load(0, "/sample/font/block8x16.xml");
  Config::Instance().debuginfo = 1;
  fps = 42;
  Advance(1000);
  graph->Frame();
  EXPECT_TRUE(InfoLinesStartingWith("FPS: ").empty()) << "not in the log";
  SceneNode* node = nullptr;
  for (const auto& candidate : OnLayer(*graph, 100)) {
    // Glyphs share layer 100 with their line, so the line is the entry without a parent. The raw
    // pointer outlives the temporary vector because the draw set still holds the node.
    if (candidate->GetParentNode() == nullptr) node = static_cast<SceneNode*>(candidate.get());
  }
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(*node->GetWorldPosition(), Vector3f(-400.0f, -300.0f, 0.0f));
  EXPECT_EQ(node->GetDeathTime(), Now() + 501);
  const VisualProperties& looks = *node->GetVisualProperties();
  for (uint32_t c : looks.color) EXPECT_EQ(c, 0xDDFFFFFFu);
  EXPECT_FALSE(looks.colorappliestochild);
  EXPECT_EQ(looks.anchorx, 0.0f);
  EXPECT_EQ(looks.anchory, 0.0f);

  // The text itself is pinned where the line is built; here each character is one 8 × 16 glyph.
  const size_t glyphs = node->ChildSnapshot().size();
  EXPECT_GT(glyphs, 0u);
  // Ten characters, for example, would give a width of 80.
  EXPECT_EQ(looks.boundwidth, 8.0f * static_cast<float>(glyphs));
  EXPECT_EQ(looks.boundheight, 16.0f);
  for (const auto& child : node->ChildSnapshot()) {
    const auto* glyph = static_cast<const SceneNode*>(child.get());
    EXPECT_EQ(glyph->GetLayer(), 100);
    EXPECT_EQ(glyph->GetVisualProperties()->color[0], 0xFF000000u);
    EXPECT_TRUE(graph->GetDrawSet().Contains(glyph)) << "registered with the node";
  }

  // The next line, 501 ms later, replaces the node that just died.
  const IntrusivePtr<HierarchyNode> first(node);
  Advance(500);
  graph->Frame();
  // At 500 ms the death time of creation + 501 is still one millisecond away; reaching it is
  // enough to expire.
  EXPECT_TRUE(graph->GetDrawSet().Contains(first.get()));
  Advance(1);
  graph->Frame();
  // The reference held in first keeps its address from being reused, so this cannot be confused
  // with the new line's node.
  EXPECT_FALSE(graph->GetDrawSet().Contains(first.get()));
  size_t roots = 0;
  for (const auto& candidate : OnLayer(*graph, 100)) roots += candidate->GetParentNode() == nullptr ? 1 : 0;
  EXPECT_EQ(roots, 1u);
}

TEST_F(SceneGraphStatsNode, WithoutFontZeroTheLineGoesToTheLog) {
  Font::Load(1, "/sample/font/block8x16.xml");
  Config::Instance().debuginfo = 1;
  Advance(1000);
  graph->Frame();
  EXPECT_EQ(InfoLinesStartingWith("FPS: ").size(), 1u);
  EXPECT_TRUE(OnLayer(*graph, 100).empty());
}

}  // namespace
}  // namespace qlx::test
