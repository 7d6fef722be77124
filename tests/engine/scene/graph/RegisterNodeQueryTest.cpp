/*
 * Exercises delayed registration: a node enters the graph's queue with a due time, either directly
 * or through a deferred start delay, and once the clock reaches that time a copy is registered
 * while the original stays out of the draw set. The tests drive each stage by hand: they queue the
 * node, advance the clock, then call Process or Frame. Since the copy is a new object, they look
 * for it among the draw set's entries.
 */
#include "engine/scene/graph/RegisterNodeQuery.h"

#include <algorithm>
#include <vector>

#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test {
namespace {

using RegisterNodeQueryTest = GraphFixture;

TEST_F(RegisterNodeQueryTest, ItemAlreadyDueIsRegisteredInsideAdd) {
  auto node = MakeQuad(0, 0, 0, 0);
  // A due time equal to now already counts as due, so no Process or Frame call is needed here.
  graph->GetQueue().Add(node.get(), Now(), false);
  EXPECT_EQ(graph->GetQueue().Size(), 0u);
  ASSERT_EQ(graph->GetDrawSet().Size(), 1u);
  EXPECT_NE(graph->GetDrawSet().GetEntries().begin()->second.get(), node.get()) << "a copy is registered";
}

TEST_F(RegisterNodeQueryTest, ActivateItemBurstsTheCopysEmitters) {
  auto parent = MakeQuad(0, 0, 0, 0);
  auto emitter = MakeEmitter(0, 0);
  parent->AddChild(emitter);
  graph->GetQueue().Add(parent.get(), Now() + 30, true);
  EXPECT_TRUE(graph->GetDrawSet().Empty());
  Advance(30);
  graph->GetQueue().Process();
  EXPECT_EQ(graph->GetQueue().Size(), 0u);
  EXPECT_GE(graph->GetDrawSet().Size(), 1u) << "the burst registered particles";
  // Loops over a snapshot because Unregister takes entries out of the live set.
  for (const auto& node : graph->GetDrawSet().Snapshot()) graph->Unregister(node.get(), true, true, false);
  parent->RemoveAllChildren();
}

TEST_F(RegisterNodeQueryTest, DeathTimeMovesByTheDelay) {
  auto node = MakeQuad(0, 0, 0, 0);
  node->SetLifetime(100);
  const int64_t death = node->GetDeathTime();
  graph->GetQueue().Add(node.get(), Now() + 40, false);
  Advance(40);
  graph->Frame();
  ASSERT_EQ(graph->GetDrawSet().Size(), 1u);
  // The copy dies 40 ms later than the original would, so the wait in the queue does not eat into
  // its lifetime of 100.
  EXPECT_EQ(graph->GetDrawSet().GetEntries().begin()->second->GetDeathTime(), death + 40);
  EXPECT_EQ(node->GetDeathTime(), death) << "the original is untouched";
}

TEST_F(RegisterNodeQueryTest, TwoItemsAtOneDueTimeBothArrive) {
  auto a = MakeQuad(0, 0, 0, 0);
  auto b = MakeQuad(0, 0, 0, 1);
  graph->GetQueue().Add(a.get(), Now() + 10, false);
  // Shares its due time with the first item; a queue that kept one item per time would lose one of
  // them.
  graph->GetQueue().Add(b.get(), Now() + 10, false);
  EXPECT_EQ(graph->GetQueue().Size(), 2u);
  Advance(10);
  graph->GetQueue().Process();
  EXPECT_EQ(graph->GetDrawSet().Size(), 2u);
}

TEST_F(RegisterNodeQueryTest, DeferredStartDelayArrivesAtNowPlusDelay) {
  auto emitter = MakeEmitter(0, 0);
  emitter->SetStartDelay(250, true);
  EXPECT_EQ(graph->GetQueue().Size(), 1u);
  // One millisecond short of the delay nothing may arrive; the further 1 ms below reaches exactly
  // 250, which is already due.
  Advance(249);
  graph->Frame();
  EXPECT_TRUE(graph->GetDrawSet().Empty());
  Advance(1);
  graph->Frame();
  EXPECT_EQ(graph->GetQueue().Size(), 0u);
  EXPECT_GE(graph->GetDrawSet().Size(), 1u) << "the copy started and its burst was registered";
  EXPECT_FALSE(graph->GetDrawSet().Contains(emitter.get()));
}

TEST_F(RegisterNodeQueryTest, DeferredNodeIsRegisteredAndStartedWithItsAttachedParticles) {
  auto node = MakeQuad(100, 50, 0, 0);
  auto emitter = MakeQuad(0, 0, 0, 0);
  auto prototype = MakeIntrusive<NodePrototype>();
  prototype->attached = true;
  emitter->SetEmitter(prototype);
  node->AddChild(emitter);
  node->SetStartDelay(250, true);
  Advance(249);
  graph->Frame();
  EXPECT_TRUE(graph->GetDrawSet().Empty());
  Advance(1);
  graph->Frame();
  EXPECT_EQ(graph->GetQueue().Size(), 0u);
  EXPECT_FALSE(graph->GetDrawSet().Contains(node.get())) << "the node itself stays as it was";

  std::vector<IntrusivePtr<HierarchyNode>> roots;
  for (const auto& registered : graph->GetDrawSet().Snapshot()) {
    // A particle of an attached emitter belongs under the copy, so a second node without a parent
    // would be a particle placed at the root.
    if (registered->GetParentNode() == nullptr) roots.push_back(registered);
  }
  ASSERT_EQ(roots.size(), 1u) << "the copy, and no particle placed at the root";
  auto* copy = dynamic_cast<SceneNode*>(roots[0].get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(*copy->GetPosition(), Vector3f(100, 50, 0));
  int32_t particles = 0;
  for (const auto& child : copy->ChildSnapshot()) {
    // The copy's children include its own emitter, which is skipped so that only spawned particles
    // are counted.
    if (child->IsEmitter()) continue;
    ++particles;
    // Moved nodes wait in the pending set until the next draw.
    const auto pending = graph->GetPendingSnapshot();
    EXPECT_TRUE(graph->GetDrawSet().Contains(child.get()) ||
                std::find(pending.begin(), pending.end(), child) != pending.end())
        << "the attached particle is registered";
  }
  EXPECT_EQ(particles, 1);
  for (const auto& registered : graph->GetDrawSet().Snapshot()) {
    graph->Unregister(registered.get(), true, true, false);
  }
  node->RemoveAllChildren();
}

}  // namespace
}  // namespace qlx::test
