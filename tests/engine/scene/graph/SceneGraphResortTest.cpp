#include <functional>
#include <string>

#include "engine/scene/graph/DrawSet.h"
#include "engine/scene/render/QlxTexture.h"
#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test {
namespace {

using SceneGraphRegisterResort = GraphFixture;

// The setters of the nodes' re-sort table, run against the real draw set: no stored key goes stale, and
// after a draw every node sits in the draw set under its live key.
TEST_F(SceneGraphRegisterResort, SettersOfTheNodesTableOnTheRealGraph) {
  struct Case {
    const char* name;
    std::function<void(SceneNode&, const IntrusivePtr<QlxTexture>&)> change;
  };
  const Case cases[] = {
      {"PositionZ", [](SceneNode& n, auto&) { n.SetPositionXYZ(10, 20, 31); }},
      {"PositionXYOnly", [](SceneNode& n, auto&) { n.SetPositionXYZ(11, 21, 30); }},
      {"Rotation", [](SceneNode& n, auto&) { n.SetRotation(0.75f, true); }},
      {"Scale", [](SceneNode& n, auto&) { n.SetScaleXY(3, 2); }},
      {"Layer", [](SceneNode& n, auto&) { n.SetLayer(4, false); }},
      {"LayerRecursive", [](SceneNode& n, auto&) { n.SetLayer(-2, true); }},
      {"Visible", [](SceneNode& n, auto&) { n.SetVisible(false, false, true); }},
      {"VisibleRecursive", [](SceneNode& n, auto&) { n.SetVisible(false, true, true); }},
      {"Texture", [](SceneNode& n, const IntrusivePtr<QlxTexture>& t) { n.SetTexture(t); }},
      {"Colour", [](SceneNode& n, auto&) { n.SetColor(0xFF00FF00u); }},
      {"Material", [](SceneNode& n, auto&) { n.SetMaterial(5, true); }},
  };
  for (const Case& c : cases) {
    auto parent = MakeNode();
    auto node = MakeQuad(10, 20, 30, 3);
    auto child = MakeQuad(0, 0, 1, 3);
    node->SetRotation(0.5f, true);
    node->SetScaleXY(2, 2);
    node->SetTexture(MakeIntrusive<QlxTexture>(4, 4));
    parent->AddChild(node);
    node->AddChild(child);
    graph->Register(parent.get(), true, true);
    const auto texture = MakeIntrusive<QlxTexture>(4, 4);
    c.change(*node, texture);
    EXPECT_TRUE(graph->GetDrawSet().FindStaleKeys().empty()) << c.name;
    graph->Render();
    EXPECT_TRUE(graph->GetDrawSet().FindStaleKeys().empty()) << c.name;
    EXPECT_EQ(graph->GetDrawSet().Size(), 3u) << c.name;
    EXPECT_EQ(graph->GetPendingCount(), 0u) << c.name;
    graph->Unregister(parent.get(), true, true, false);
    EXPECT_TRUE(graph->GetDrawSet().Empty()) << c.name;
    parent->RemoveAllChildren();
  }
}

// A key written without a re-sort is reported, and the entry is still erased by its stored key.
TEST_F(SceneGraphRegisterResort, StaleKeyIsFoundAndErasedByItsSnapshot) {
  qlx::DrawSet set;  // not a graph: the node's setters do not re-sort for it
  auto node = MakeQuad(0, 0, 0, 1);
  auto other = MakeQuad(0, 0, 0, 2);
  ASSERT_TRUE(set.Insert(node));
  ASSERT_TRUE(set.Insert(other));
  EXPECT_FALSE(set.Insert(node));
  node->SetLayer(9, false);
  node->SetPosition(Vector3f(0, 0, 50), true);
  ASSERT_EQ(set.FindStaleKeys().size(), 1u);
  EXPECT_EQ(set.FindStaleKeys()[0], node.get());
  EXPECT_TRUE(set.Erase(node.get()));
  EXPECT_FALSE(set.Contains(node.get()));
  EXPECT_EQ(set.Size(), 1u);
  EXPECT_FALSE(set.Erase(node.get()));
}

}  // namespace
}  // namespace qlx::test
