/*
 * Checks that clearing a range of layers reaches nodes wherever the graph holds them: registered,
 * unregistered but not yet processed, or queued for a later time. Both bounds are inclusive, and
 * nodes on other layers stay. Each test fills the graph, clears a range, then usually runs a frame
 * so that the draw set shows what survived.
 */
#include "engine/scene/graph/RegisterNodeQuery.h"
#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test {
namespace {

using ClearLayerRange = GraphFixture;

TEST_F(ClearLayerRange, ExpiresNodesInRangeWithTheirDirectChildren) {
  auto below = MakeQuad(0, 0, 0, 1);
  auto first = MakeQuad(0, 0, 0, 2);
  auto pending = MakeQuad(0, 0, 0, 3);
  auto last = MakeQuad(0, 0, 0, 4);
  auto above = MakeQuad(0, 0, 0, 5);
  auto child = MakeQuad(0, 0, 0, 9);
  auto grandchild = MakeQuad(0, 0, 0, 9);
  first->AddChild(child);
  child->AddChild(grandchild);
  for (auto node : {below, first, pending, last, above}) graph->Register(node.get(), false, true);
  // Unregistered before the clear, this node must still expire with its layer, and the next frame
  // must leave nothing pending.
  graph->Unregister(pending.get(), false, true, true);

  graph->ClearLayerRange(2, 4);
  EXPECT_TRUE(below->IsAlive());
  EXPECT_TRUE(above->IsAlive());
  EXPECT_FALSE(first->IsAlive());
  EXPECT_FALSE(pending->IsAlive());
  EXPECT_FALSE(last->IsAlive());
  EXPECT_FALSE(child->IsAlive()) << "direct child";
  EXPECT_TRUE(grandchild->IsAlive()) << "one level deep";
  graph->Frame();
  EXPECT_EQ(graph->GetDrawSet().Size(), 2u);
  EXPECT_EQ(graph->GetPendingCount(), 0u);
  for (auto node : {below, above}) graph->Unregister(node.get(), true, true, false);
  first->RemoveAllChildren();
}

TEST_F(ClearLayerRange, DropsQueuedItemsInRange) {
  auto inRange = MakeQuad(0, 0, 0, 3);
  auto outside = MakeQuad(0, 0, 0, 7);
  graph->AddDelayedNode(inRange.get(), Now() + 100, false);
  graph->AddDelayedNode(outside.get(), Now() + 100, false);
  graph->ClearLayerRange(0, 5);
  EXPECT_EQ(graph->GetQueue().Size(), 1u);
  // Reaching the due time lets the surviving item enter the draw set, where its layer 7 shows that
  // the right one was kept.
  Advance(100);
  graph->Frame();
  ASSERT_EQ(graph->GetDrawSet().Size(), 1u);
  EXPECT_EQ(NodeDrawKey::Of(*graph->GetDrawSet().GetEntries().begin()->second).layer, 7);
}

TEST_F(ClearLayerRange, RootEmitterInRangeLeavesAndSpawnsNoMore) {
  auto emitter = MakeEmitter(2, 10);
  auto keeper = MakeEmitter(8, 10);
  graph->Register(emitter.get(), true, true);
  graph->Register(keeper.get(), true, true);
  Advance(11);
  graph->Frame();
  const size_t spawnedBefore = graph->GetDrawSet().Size();
  // More than the two emitters themselves, so spawning had begun before the clear.
  EXPECT_GT(spawnedBefore, 2u);
  graph->ClearLayerRange(0, 5);
  EXPECT_FALSE(graph->GetDrawSet().Contains(emitter.get()));
  EXPECT_EQ(emitter->GetGraph(), nullptr);
  EXPECT_TRUE(graph->GetDrawSet().Contains(keeper.get()));
  // Further frames give an emitter that was still running the chance to put new particles on layer
  // 2.
  for (int i = 0; i < 5; ++i) {
    Advance(11);
    graph->Frame();
  }
  int32_t layerTwoParticles = 0;
  for (const auto& [key, node] : graph->GetDrawSet().GetEntries())
    layerTwoParticles += key.layer == 2 ? 1 : 0;
  EXPECT_EQ(layerTwoParticles, 0) << "nothing rains on a cleared layer";
  graph->ClearLayerRange(0, 10);
  graph->Frame();
}

TEST_F(ClearLayerRange, FirstAboveLastDoesNothing) {
  auto node = MakeQuad(0, 0, 0, 3);
  graph->Register(node.get(), true, true);
  graph->AddDelayedNode(node.get(), Now() + 100, false);
  // Layer 3 lies between the two bounds, so swapping them to 2..5 would catch the node, both as
  // registered and as queued.
  graph->ClearLayerRange(5, 2);
  EXPECT_TRUE(node->IsAlive());
  EXPECT_EQ(graph->GetQueue().Size(), 1u);
  graph->Unregister(node.get(), true, true, false);
}

}  // namespace
}  // namespace qlx::test
