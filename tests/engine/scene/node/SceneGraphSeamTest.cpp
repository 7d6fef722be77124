/*
 * Runs nodes against the real singleton graph instead of the recording one. Building and editing a
 * tree must work with no graph at all, and taking out a child must leave its parent registered but
 * marked.
 */
#include <gtest/gtest.h>

#include "tests/engine/scene/node/NodeFixture.h"

namespace qlx::test {
namespace {

class HierarchyNodeGraphTest : public NodeFixture {};

TEST_F(HierarchyNodeGraphTest, NodesNeverCreateTheGraphAndExistsIsFalseAfterDestruction) {
  auto node = MakeNode();
  auto child = MakeNode();
  node->AddChild(child);
  node->SetPositionXYZ(1, 2, 3);
  node->RemoveChild(child, true);
  node->SetStartDelay(100, true);
  EXPECT_FALSE(SceneGraph::Exists());

  // Instance creates the graph on first use, whereas Exists and Peek only look, which is why they
  // are safe to ask before and after Destroy.
  SceneGraph& created = SceneGraph::Instance();
  EXPECT_EQ(SceneGraph::Peek(), &created);
  created.Register(node.get(), true, true);
  EXPECT_EQ(node->GetGraph(), &created);
  created.Unregister(node.get(), false, true, true);
  EXPECT_FALSE(node->IsRegistered());
  SceneGraph::Destroy();
  EXPECT_FALSE(SceneGraph::Exists());
  EXPECT_EQ(SceneGraph::Peek(), nullptr);
}

TEST_F(HierarchyNodeGraphTest, UnregisterMarksTheParentForCleanup) {
  SceneGraph& g = SceneGraph::Instance();
  auto parent = MakeNode();
  auto child = MakeNode();
  parent->AddChild(child);
  g.Register(parent.get(), true, true);
  EXPECT_FALSE(parent->IsCleanupPending());
  // Only the child is taken out; the parent merely gets the cleanup mark.
  g.Unregister(child.get(), true, true, false);
  EXPECT_TRUE(parent->IsCleanupPending());
  EXPECT_TRUE(parent->IsRegistered());
  EXPECT_FALSE(child->IsRegistered());
}

}  // namespace
}  // namespace qlx::test
