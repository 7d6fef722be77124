/*
 * Checks how Register and Unregister move nodes between the draw set, the pending list and neither
 * of them. The tables run the flags against starting states, with a child node that shows whether
 * recursion took place. Another test changes draw-order keys through the setters and checks that
 * no stored key becomes outdated. Each round takes its nodes out again, because the graph is
 * shared by the rounds of a test.
 */
#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test {
namespace {

using SceneGraphRegister = GraphFixture;

enum class Where { Registered, Pending, Neither };

// Unregister over (recursive, remove, requeue) × where the node starts; a registered child shows the
// recursion.
TEST_F(SceneGraphRegister, UnregisterTable) {
  struct Case {
    bool recursive, remove, requeue;
    Where start;
    Where node_after;
    Where child_after;
    bool parent_cleanup;
  };
  // Remove and requeue act on the node itself, recursion on its children: with recursion but no
  // remove the node stays and only the child leaves. Requeue moves only nodes the graph already
  // holds, so a node in neither place stays there while its registered child still goes to
  // pending. Any remove marks the parent for cleanup, even if the node was not in the graph.
  const Case cases[] = {
      // recursive remove requeue  start            node after        child after       parent cleanup
      {false, false, false, Where::Registered, Where::Registered, Where::Registered, false},
      {false, true, false, Where::Registered, Where::Neither, Where::Registered, true},
      {false, true, true, Where::Registered, Where::Pending, Where::Registered, true},
      {true, false, false, Where::Registered, Where::Registered, Where::Neither, false},
      {true, true, false, Where::Registered, Where::Neither, Where::Neither, true},
      {true, true, true, Where::Registered, Where::Pending, Where::Pending, true},
      {false, true, false, Where::Pending, Where::Neither, Where::Registered, true},
      {false, true, true, Where::Pending, Where::Pending, Where::Registered, true},
      {false, false, false, Where::Pending, Where::Pending, Where::Registered, false},
      {false, true, false, Where::Neither, Where::Neither, Where::Registered, true},
      {false, true, true, Where::Neither, Where::Neither, Where::Registered, true},
      {true, true, true, Where::Neither, Where::Neither, Where::Pending, true},
  };
  // A node may be in one place at most, and its graph pointer is set only while it is registered;
  // a pending node does not point to the graph.
  auto where = [&](const HierarchyNode* node) {
    const bool registered = graph->GetDrawSet().Contains(node);
    const bool pending = graph->IsPending(node);
    EXPECT_FALSE(registered && pending);
    EXPECT_EQ(registered, node->GetGraph() == graph);
    return registered ? Where::Registered : pending ? Where::Pending : Where::Neither;
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index++);
    auto parent = MakeQuad(0, 0, 0, 0);
    auto node = MakeQuad(0, 0, 0, 0);
    auto child = MakeQuad(0, 0, 0, 0);
    parent->AddChild(node);
    node->AddChild(child);
    // Registered without recursion and in every row, so the child's start does not depend on the
    // node's.
    graph->Register(child.get(), false, true);
    if (c.start != Where::Neither) graph->Register(node.get(), false, true);
    // A node becomes pending by being registered first and then removed with requeue.
    if (c.start == Where::Pending) graph->Unregister(node.get(), false, true, true);
    // The Unregister above has already marked the parent. Without this update the flag could not
    // be credited to the call under test.
    parent->Update();  // clears cleanup pending
    ASSERT_FALSE(parent->IsCleanupPending());

    EXPECT_TRUE(graph->Unregister(node.get(), c.recursive, c.remove, c.requeue));
    EXPECT_EQ(where(node.get()), c.node_after);
    EXPECT_EQ(where(child.get()), c.child_after);
    EXPECT_EQ(parent->IsCleanupPending(), c.parent_cleanup);
    // Recursive and without requeue, so neither node nor child is left for the next row or for the
    // final empty checks.
    graph->Unregister(node.get(), true, true, false);
    parent->RemoveAllChildren();
  }
  EXPECT_TRUE(graph->GetDrawSet().Empty());
  EXPECT_EQ(graph->GetPendingCount(), 0u);
}

TEST_F(SceneGraphRegister, RegisterTable) {
  struct Case {
    bool recursive, reg;
    Where start;
    Where node_after;
    Where child_after;
  };
  // The second flag decides about the node itself, the first about its children: recursion without
  // it registers the child alone. Registering a pending node takes it into the draw set.
  const Case cases[] = {
      {false, true, Where::Neither, Where::Registered, Where::Neither},
      {true, true, Where::Neither, Where::Registered, Where::Registered},
      {true, false, Where::Neither, Where::Neither, Where::Registered},
      {false, false, Where::Neither, Where::Neither, Where::Neither},
      {false, true, Where::Pending, Where::Registered, Where::Neither},
      {false, true, Where::Registered, Where::Registered, Where::Neither},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index++);
    auto node = MakeQuad(0, 0, 0, 0);
    auto child = MakeQuad(0, 0, 0, 0);
    node->AddChild(child);
    if (c.start != Where::Neither) graph->Register(node.get(), false, true);
    if (c.start == Where::Pending) graph->Unregister(node.get(), false, true, true);
    EXPECT_TRUE(graph->Register(node.get(), c.recursive, c.reg));
    // The draw set is asked first, so a node found there counts as registered without a look at
    // the pending list.
    auto where = [&](const HierarchyNode* n) {
      return graph->GetDrawSet().Contains(n) ? Where::Registered
             : graph->IsPending(n)           ? Where::Pending
                                             : Where::Neither;
    };
    EXPECT_EQ(where(node.get()), c.node_after);
    EXPECT_EQ(where(child.get()), c.child_after);
    graph->Unregister(node.get(), true, true, false);
  }
}

TEST_F(SceneGraphRegister, SecondRegisterAddsNoDuplicate) {
  auto node = MakeQuad(0, 0, 0, 0);
  graph->Register(node.get(), true, true);
  graph->Register(node.get(), true, true);
  EXPECT_EQ(graph->GetDrawSet().Size(), 1u);
  graph->Unregister(node.get(), true, true, false);
}

TEST_F(SceneGraphRegister, UnregisterOfAnUnregisteredNodeIsHarmless) {
  auto node = MakeQuad(0, 0, 0, 0);
  EXPECT_TRUE(graph->Unregister(node.get(), true, true, false));
  EXPECT_TRUE(graph->Unregister(node.get(), true, true, true));
  // A null node is accepted and answers true as well.
  EXPECT_TRUE(graph->Unregister(nullptr, true, true, true));
  EXPECT_TRUE(graph->GetDrawSet().Empty());
  EXPECT_EQ(node->GetGraph(), nullptr);
}

// Setters that change a draw-order key re-sort first: no entry's stored key goes stale.
TEST_F(SceneGraphRegister, SettersKeepStoredKeysEqualToLiveKeys) {
  auto parent = MakeQuad(0, 0, 0, 0);
  auto child = MakeQuad(0, 0, 5, 1);
  parent->AddChild(child);
  graph->Register(parent.get(), true, true);
  // A new z changes the draw-order key. The entry must leave the draw set under its old key before
  // the value changes, or the sorted set could no longer find it.
  parent->SetPosition(Vector3f(1, 2, 9), true);
  child->SetLayer(4, false);
  parent->SetVisible(false, true, true);
  parent->SetVisible(true, true, true);
  parent->SetScale(Vector2f(2, 2), true);
  parent->SetRotation(0.5f, true);
  // Checked before Render, while re-sorted nodes may still be waiting in the pending list, and
  // again after they have been merged back.
  EXPECT_TRUE(graph->GetDrawSet().FindStaleKeys().empty());
  graph->Render();
  EXPECT_TRUE(graph->GetDrawSet().FindStaleKeys().empty());
  // Both nodes are back and none is left pending, so re-sorting neither lost nor doubled an entry.
  EXPECT_EQ(graph->GetDrawSet().Size(), 2u);
  EXPECT_EQ(graph->GetPendingCount(), 0u);
  graph->Unregister(parent.get(), true, true, false);
}

}  // namespace
}  // namespace qlx::test
