/*
 * Checks when a setter on a registered node makes the graph take the node out of its draw order. A
 * table applies one setter at a time to a prepared node and reads the recorded calls: either there
 * are none, or the first is an Unregister that still carries the old key. A separate test covers a
 * child that is already registered when it gets a parent. The log is cleared after the setup, so
 * only calls from the change itself are judged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/scene/render/QlxTexture.h"
#include "tests/engine/scene/node/NodeFixture.h"

namespace qlx::test {
namespace {

using Kind = RecordingSceneGraph::Kind;

// One setter applied to a registered node, and whether it changes a draw-order key.
struct ResortCase {
  std::string name;
  std::function<void(SceneNode&, const IntrusivePtr<QlxTexture>&)> change;
  // True where the graph must be called. Rotation and scale count as well, although DrawKey holds
  // neither of them.
  bool resorts;
};

// GoogleTest finds this overload by argument type and shows the case name in failures instead of
// the raw bytes of the struct.
void PrintTo(const ResortCase& c, std::ostream* out) { *out << c.name; }

class HierarchyNodeResortTest : public NodeFixture, public testing::WithParamInterface<ResortCase> {};

TEST_P(HierarchyNodeResortTest, UnregistersUnderTheOldKeyBeforeTheChange) {
  RecordingSceneGraph& g = InstallGraph();
  auto parent = MakeNode();
  auto node = MakeNode();
  // The Unchanged cases repeat exactly these values, such as rotation 0.5, scale 2 and layer 3.
  // Change one here and its case must change too.
  node->SetPositionXYZ(10, 20, 30);
  node->SetRotation(0.5f, true);
  node->SetScaleXY(2, 2);
  node->SetLayer(3, false);
  node->SetTexture(MakeIntrusive<QlxTexture>(4, 4));
  node->SetColor(0xFF102030u);
  parent->AddChild(node);
  // Registering the parent recursively also brings in the node, which is the one under test.
  g.Register(parent.get(), true, true);
  const DrawKey before = KeyOf(node.get());
  g.calls.clear();

  // Same size as the current texture but another object. The key compares pointers, so this still
  // counts as a change.
  const auto texture = MakeIntrusive<QlxTexture>(4, 4);
  GetParam().change(*node, texture);

  const auto calls = g.CallsFor(node.get());
  if (!GetParam().resorts) {
    EXPECT_TRUE(calls.empty());
    return;
  }
  // The assertion must stop the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(calls.empty());
  // Only the first call is pinned down. What follows it, such as a new registration, is left open.
  EXPECT_EQ(calls.front().kind, Kind::Unregister);
  EXPECT_TRUE(calls.front().first);
  EXPECT_TRUE(calls.front().requeue);
  EXPECT_EQ(calls.front().key, before);
}

INSTANTIATE_TEST_SUITE_P(
    Setters, HierarchyNodeResortTest,
    testing::Values(
        ResortCase{"PositionZ", [](SceneNode& n, auto&) { n.SetPositionXYZ(10, 20, 31); }, true},
        ResortCase{"PositionXYOnly", [](SceneNode& n, auto&) { n.SetPositionXYZ(11, 21, 30); }, false},
        ResortCase{"PositionUnchanged", [](SceneNode& n, auto&) { n.SetPositionXYZ(10, 20, 30); }, false},
        ResortCase{"Rotation", [](SceneNode& n, auto&) { n.SetRotation(0.75f, true); }, true},
        ResortCase{"RotationUnchanged", [](SceneNode& n, auto&) { n.SetRotation(0.5f, true); }, false},
        ResortCase{"Scale", [](SceneNode& n, auto&) { n.SetScaleXY(3, 2); }, true},
        ResortCase{"ScaleUnchanged", [](SceneNode& n, auto&) { n.SetUniformScale(2); }, false},
        ResortCase{"Layer", [](SceneNode& n, auto&) { n.SetLayer(4, false); }, true},
        ResortCase{"LayerUnchanged", [](SceneNode& n, auto&) { n.SetLayer(3, true); }, false},
        ResortCase{"Visible", [](SceneNode& n, auto&) { n.SetVisible(false, false, true); }, true},
        ResortCase{"VisibleUnchanged", [](SceneNode& n, auto&) { n.SetVisible(true, true, true); }, false},
        ResortCase{"Texture", [](SceneNode& n, const IntrusivePtr<QlxTexture>& t) { n.SetTexture(t); }, true},
        ResortCase{"TextureUnchanged", [](SceneNode& n, auto&) { n.SetTexture(n.GetTexture()); }, false},
        ResortCase{"Colour", [](SceneNode& n, auto&) { n.SetColor(0xFF00FF00u); }, false},
        ResortCase{"Alpha", [](SceneNode& n, auto&) { n.SetAlpha(0x40); }, false},
        ResortCase{"Material", [](SceneNode& n, auto&) { n.SetMaterial(5, true); }, false},
        ResortCase{"AddChildElsewhere",
                   [](SceneNode& n, auto&) {
                     // Moving under another registered parent at another depth changes world z.
                     auto other = MakeIntrusive<SceneNode>();
                     other->SetTimer(n.GetTimer(), false, true);
                     other->SetPositionXYZ(0, 0, 100);
                     SceneGraph::Instance().Register(other.get(), false, true);
                     // World z adds up along the parents, so the node goes from 30 to 130.
                     other->AddChild(IntrusivePtr<HierarchyNode>(&n));
                     other->RemoveAllChildren();
                   },
                   true}),
    [](const testing::TestParamInfo<ResortCase>& info) { return info.param.name; });

class HierarchyNodeResortAddChild : public NodeFixture {};

// The child is registered alone at z 2 and then gets a registered parent at z 40. Its Unregister
// must still show z 2, because an entry sorted under 2 could not be found under 42.
TEST_F(HierarchyNodeResortAddChild, ReregistersChildUnderOldKeyFirst) {
  RecordingSceneGraph& g = InstallGraph();
  auto parent = MakeNode();
  parent->SetPositionXYZ(0, 0, 40);
  g.Register(parent.get(), true, true);
  auto child = MakeNode();
  child->SetPositionXYZ(0, 0, 2);
  g.Register(child.get(), false, true);
  g.calls.clear();
  parent->AddChild(child);
  const auto calls = g.CallsFor(child.get());
  // Two entries are needed before indexes 0 and 1 are read below.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Kind::Register);
  EXPECT_EQ(calls[1].kind, Kind::Unregister);
  EXPECT_TRUE(calls[1].first && calls[1].requeue);
  EXPECT_FLOAT_EQ(calls[1].key.worldZ, 2.0f);
  EXPECT_FLOAT_EQ(child->GetWorldPosition()->z, 42.0f);
}

}  // namespace
}  // namespace qlx::test
