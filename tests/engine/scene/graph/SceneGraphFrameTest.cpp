/*
 * Drives whole frames of the scene graph on a controlled clock and checks their order: due delayed
 * nodes come in first, then nodes are updated, and dead ones leave the draw set. Traced nodes
 * write their updates and destruction into a list, which shows that a node dropped in mid-frame
 * lives until the frame ends. Further tests cover the periodic particle quality check and the
 * statistics line. Traces are local to a test while the graph belongs to the fixture, so traced
 * nodes must leave the graph before their trace goes out of scope.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/tasks/TaskManager.h"
#include "engine/scene/graph/RegisterNodeQuery.h"
#include "engine/scene/graph/StatisticsLine.h"
#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test {
namespace {

// A node that records its updates and its end in shared counters.
class TracedNode : public SceneNode {
 public:
  // The trace is kept by reference and written to even by the destructor, so it must outlive the
  // node.
  TracedNode(std::vector<std::string>& trace, std::string name) : trace_(trace), name_(std::move(name)) {}
  ~TracedNode() override { trace_.push_back(name_ + " gone"); }
  void Update() override {
    trace_.push_back(name_ + " updated");
    // The callback runs after the node's own entry and before the base update, so whatever it logs
    // follows "updated" in the trace.
    if (onUpdate) onUpdate();
    SceneNode::Update();
  }
  std::function<void()> onUpdate;

 private:
  std::vector<std::string>& trace_;
  std::string name_;
};

class SceneGraphFrame : public GraphFixture {
 protected:
  // Registered traced quads on the clock, the k-th on layer k (drawn and updated in that order).
  std::vector<IntrusivePtr<TracedNode>> RegisterTracedQuads(std::vector<std::string>& trace,
                                                            const std::vector<std::string>& names) {
    std::vector<IntrusivePtr<TracedNode>> nodes;
    for (const std::string& name : names) {
      auto node = MakeIntrusive<TracedNode>(trace, name);
      node->SetTimer(clock, true, true);
      node->SetVisualProperties(VisualProperties(10, 10, -1, -1));
      // The size before push_back is the node's index: the first gets layer 0, the second 1. The
      // layer is set before Register, so the node enters the draw set with its final key.
      node->SetLayer(static_cast<int32_t>(nodes.size()), false);
      graph->Register(node.get(), false, true);
      nodes.push_back(node);
    }
    // The returned vector holds references too. A test that wants the graph to be the sole owner
    // has to clear it.
    return nodes;
  }
};

TEST_F(SceneGraphFrame, ProcessesTheQueueBeforeUpdating) {
  auto node = MakeQuad(0, 0, 0, 0);
  graph->AddDelayedNode(node.get(), Now() + 50, false);
  EXPECT_TRUE(graph->GetDrawSet().Empty());
  // Now the due time equals the clock exactly, which is enough for the node to be delivered.
  Advance(50);
  graph->Frame();
  ASSERT_EQ(graph->GetDrawSet().Size(), 1u);
  const auto copy = graph->GetDrawSet().GetEntries().begin()->second;
  // What enters the draw set is a copy; the node handed to AddDelayedNode stays outside.
  EXPECT_NE(copy.get(), node.get());
  EXPECT_EQ(copy->GetLastUpdateTime(), Now()) << "the copy arrived before the update pass";
}

TEST_F(SceneGraphFrame, UpdatesAliveNodesOfBothSetsAndDropsDeadOnes) {
  auto registered = MakeQuad(0, 0, 0, 0);
  auto pending = MakeQuad(0, 0, 0, 0);
  auto parent = MakeQuad(0, 0, 0, 0);
  auto dying = MakeQuad(0, 0, 0, 0);
  auto grandchild = MakeQuad(0, 0, 0, 0);
  // The parent is never registered, so no frame updates it. An update would clear the cleanup flag
  // that is checked at the end.
  parent->AddChild(dying);
  dying->AddChild(grandchild);
  graph->Register(registered.get(), true, true);
  graph->Register(pending.get(), true, true);
  // Remove together with requeue moves the node from the draw set to the pending list, which the
  // frame has to update as well.
  graph->Unregister(pending.get(), false, true, true);
  graph->Register(dying.get(), true, true);
  // The lifetime of 10 ms has run out when the clock moves on by 20. The grandchild has no
  // lifetime of its own and leaves only because its parent dies.
  dying->SetLifetime(10);
  Advance(20);
  graph->Frame();
  EXPECT_EQ(registered->GetLastUpdateTime(), Now());
  EXPECT_EQ(pending->GetLastUpdateTime(), Now());
  EXPECT_NE(dying->GetLastUpdateTime(), Now()) << "a dead node is not updated";
  EXPECT_FALSE(graph->GetDrawSet().Contains(dying.get()));
  EXPECT_FALSE(graph->GetDrawSet().Contains(grandchild.get())) << "the subtree leaves with it";
  EXPECT_TRUE(parent->IsCleanupPending());
  EXPECT_TRUE(graph->GetDrawSet().Contains(registered.get()));
  EXPECT_TRUE(graph->IsPending(pending.get()));
}

TEST_F(SceneGraphFrame, NodesLeavingTheGraphDuringTheFrameLiveUntilItEnds) {
  std::vector<std::string> trace;
  auto nodes = RegisterTracedQuads(trace, {"first", "second", "pending"});
  const IntrusivePtr<TracedNode> first = nodes[0];
  TracedNode* const secondNode = nodes[1].get();
  TracedNode* const pendingNode = nodes[2].get();
  graph->Unregister(pendingNode, false, true, true);
  ASSERT_TRUE(graph->IsPending(pendingNode));
  // Only the graph holds the second and the pending node when the first one's update drops them.
  nodes.clear();
  // Runs inside the update pass, while the graph is working through its nodes. Freeing the two
  // nodes here would leave the rest of that pass with dangling pointers.
  first->onUpdate = [&] {
    graph->Unregister(secondNode, true, true, false);
    graph->Unregister(pendingNode, true, true, false);
    trace.push_back("dropped");
  };
  graph->Frame();
  // Both dropped nodes still get their update in this frame, and "gone" appears only after the
  // last update.
  const std::vector<std::string> expected = {"first updated",   "dropped",     "second updated",
                                             "pending updated", "second gone", "pending gone"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(graph->GetDrawSet().Size(), 1u);
  EXPECT_TRUE(graph->GetPendingSnapshot().empty());
  graph->Unregister(first.get(), true, true, false);  // it ends before the trace does
}

// A node re-sorted during the frame is held by the pending list; dropped from there later in the same
// frame, it still lives until the frame ends.
TEST_F(SceneGraphFrame, ARequeuedNodeDroppedLaterInTheFrameLivesUntilItEnds) {
  std::vector<std::string> trace;
  auto nodes = RegisterTracedQuads(trace, {"first", "moved", "kept"});
  const IntrusivePtr<TracedNode> first = nodes[0];
  TracedNode* const movedNode = nodes[1].get();
  TracedNode* const keptNode = nodes[2].get();
  nodes.clear();  // only the graph holds the moved and the kept node
  first->onUpdate = [&] {
    movedNode->SetPositionXYZ(0, 0, 5);  // a new z: out of the draw order into the pending list
    keptNode->SetPositionXYZ(0, 0, 5);
    // ASSERT leaves only the lambda, not the test. A failure here would also show up as a missing
    // "dropped" in the trace.
    ASSERT_TRUE(graph->IsPending(movedNode));
    graph->Unregister(movedNode, true, true, false);
    trace.push_back("dropped");
  };
  graph->Frame();
  const std::vector<std::string> expected = {"first updated", "dropped", "moved updated", "kept updated",
                                             "moved gone"};
  EXPECT_EQ(trace, expected);
  EXPECT_TRUE(graph->IsPending(keptNode)) << "the pending list holds the re-sorted node";
  // Render takes the pending node back into the draw set, which then holds the first and the kept
  // node.
  graph->Render();
  EXPECT_EQ(graph->GetDrawSet().Size(), 2u);
  EXPECT_TRUE(graph->GetDrawSet().Contains(keptNode));
  graph->Unregister(first.get(), true, true, false);
  graph->Unregister(keptNode, true, true, false);  // the last reference: it ends before the trace does
}

TEST_F(SceneGraphFrame, DeathTimesSetByAnotherNodesUpdateAreCheckedInTheSameFrame) {
  struct Case {
    const char* name;
    std::function<void(SceneNode&)> kill;
    int32_t victimLayer;  // 0: updated before the killer, 2: after it
    int64_t diesAfter;    // ms after the killing frame; 0: in it
  };
  // A victim on layer 0 has had its update when the killer runs, so it can leave in the same frame
  // only if death is checked again after that. Death time 1 is an absolute time already past,
  // whereas a lifetime counts from now: 0 ends in this frame and 50 ends 50 ms later.
  const Case cases[] = {
      {"expired, updated before", [](SceneNode& n) { n.Expire(false); }, 0, 0},
      {"expired, updated after", [](SceneNode& n) { n.Expire(false); }, 2, 0},
      {"death time 1", [](SceneNode& n) { n.SetDeathTime(1); }, 0, 0},
      {"lifetime 0", [](SceneNode& n) { n.SetLifetime(0); }, 0, 0},
      {"lifetime 50", [](SceneNode& n) { n.SetLifetime(50); }, 0, 50},
  };
  for (const Case& c : cases) {
    std::vector<std::string> trace;
    auto killer = MakeIntrusive<TracedNode>(trace, "killer");
    killer->SetTimer(clock, true, true);
    killer->SetVisualProperties(VisualProperties(10, 10, -1, -1));
    killer->SetLayer(1, false);
    // The parent stays out of the graph, so its cleanup flag is not cleared by an update and still
    // shows that the victim died.
    auto parent = MakeQuad(0, 0, 0, 0);
    auto victim = MakeQuad(0, 0, 0, c.victimLayer);
    parent->AddChild(victim);
    graph->Register(killer.get(), false, true);
    graph->Register(victim.get(), false, true);
    // A first frame with no kill set shows that the victim survives normally, so its later absence
    // is the killer's doing.
    graph->Frame();
    ASSERT_TRUE(graph->GetDrawSet().Contains(victim.get())) << c.name;
    ASSERT_FALSE(parent->IsCleanupPending()) << c.name;
    killer->onUpdate = [&] { c.kill(*victim); };
    Advance(16);
    graph->Frame();
    // Left in place, the callback would set the 50 ms lifetime anew in the next frame and the
    // victim would not die on time.
    killer->onUpdate = nullptr;
    if (c.diesAfter != 0) {
      EXPECT_TRUE(graph->GetDrawSet().Contains(victim.get())) << c.name;
      Advance(c.diesAfter);
      graph->Frame();
    }
    EXPECT_FALSE(graph->GetDrawSet().Contains(victim.get())) << c.name;
    EXPECT_TRUE(parent->IsCleanupPending()) << c.name;
    EXPECT_TRUE(graph->GetDrawSet().Contains(killer.get())) << c.name;
    // The killer refers to this round's trace, so the graph must let go of it before the round
    // ends.
    graph->Unregister(killer.get(), true, true, false);
  }
}

TEST_F(SceneGraphFrame, QualityFollowsTheFrameRateEveryTwoSeconds) {
  struct Case {
    int32_t fps;
    int32_t before;
    int32_t after;
  };
  // Below 20 fps the quality drops to 0, from 20 to 99 it jumps to 10, and from 100 on it rises by
  // one step up to 10. So 19 gives 0, 20 gives 10, and 100 turns 0 into 1 and 9 into 10.
  const Case cases[] = {{19, 10, 0},  {20, 0, 10},   {99, 3, 10}, {100, 0, 1},
                        {100, 9, 10}, {250, 10, 10}, {0, 10, 0}};
  for (const Case& c : cases) {
    SetParticleQuality(c.before);
    fps = c.fps;
    // The check needs more than 2000 ms since the last one, so 2001 is the smallest step that
    // triggers it in each round.
    Advance(2001);
    graph->Frame();
    EXPECT_EQ(GetParticleQuality(), c.after) << c.fps << " fps from " << c.before;
  }
  // Exactly 2000 ms later: no check.
  SetParticleQuality(5);
  fps = 10;
  Advance(2000);
  graph->Frame();
  EXPECT_EQ(GetParticleQuality(), 5);
  Advance(1);
  graph->Frame();
  EXPECT_EQ(GetParticleQuality(), 0);
}

TEST_F(SceneGraphFrame, StatisticsLineFollowsDebugInfo) {
  Config::Instance().debuginfo = 0;
  Advance(1000);
  graph->Frame();
  EXPECT_TRUE(InfoLinesStartingWith("FPS: ").empty());

  Config::Instance().debuginfo = 1;
  auto node = MakeQuad(0, 0, 0, 0);
  graph->Register(node.get(), true, true);
  fps = 42;
  // No time has passed since the frame with debuginfo 0, yet the line appears: a frame that writes
  // nothing does not restart the 500 ms wait.
  graph->Frame();
  auto lines = InfoLinesStartingWith("FPS: ");
  ASSERT_EQ(lines.size(), 1u);
  StatisticsValues expected;
  expected.fps = 42;
  expected.draw_set = 1;
  // Node and task counts depend on what else is alive in the process, so they are read and not
  // written as constants. Fields not set here keep their defaults.
  expected.live_nodes = GetLiveNodeCount();
  expected.tasks = Core::Instance().GetTaskManager().GetTaskCount();
  EXPECT_EQ(lines[0], BuildStatisticsText(expected));

  Advance(500);
  graph->Frame();
  EXPECT_EQ(InfoLinesStartingWith("FPS: ").size(), 1u) << "not more than one line per 500 ms";
  // Now 501 ms have passed; the wait must be exceeded, not just reached.
  Advance(1);
  graph->Frame();
  EXPECT_EQ(InfoLinesStartingWith("FPS: ").size(), 2u);

  Config::Instance().debuginfo = 2;
  Advance(501);
  graph->Frame();
  lines = InfoLinesStartingWith("FPS: ");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2],
            BuildStatisticsText(expected) + "\n" + Core::Instance().GetTaskManager().GetStatistics());

  Config::Instance().debuginfo = 7;  // any level above 1 appends the task statistics
  Advance(501);
  graph->Frame();
  EXPECT_NE(InfoLinesStartingWith("FPS: ").back().find('\n'), std::string::npos);
  graph->Unregister(node.get(), true, true, false);
}

// The texture part is derived: 8 unloadable less 5 unloaded gives the 3 in "12+3(-5)". The switch
// ratio 0.4567 becomes a percentage with one decimal, 45.7%.
TEST(StatisticsText, MatchesTheLineCharacterForCharacter) {
  StatisticsValues v;
  v.fps = 60;
  v.draw_calls = 7;
  v.draw_set = 120;
  v.pending_set = 3;
  v.live_nodes = 140;
  v.screens_on_stack = 2;
  v.live_screens = 4;
  v.live_components = 310;
  v.tasks = 9;
  v.kept_textures = 12;
  v.unloadable_textures = 8;
  v.unloaded_textures = 5;
  v.texture_switch_ratio = 0.4567f;
  v.clear_ms = 1;
  v.render_ms = 2;
  v.flush_ms = 3;
  EXPECT_EQ(BuildStatisticsText(v),
            "FPS: 60, nodes: 7 (120+3/140), scr: 2/4, gui: 310, tasks: 9, tx: 12+3(-5), txswitch: 45.7%, "
            "render: 1/2/3 ms");
}

}  // namespace
}  // namespace qlx::test
