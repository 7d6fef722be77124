/*
 * Registers quads with the fixture's graph and checks what a draw submits: which nodes, in what
 * order and in how many GL draw calls. Frame updates the draw set, Render submits from it, and
 * OnDraw covers one whole drawn frame. Nodes still in the graph are unregistered at the end of
 * each case.
 */
#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test {
namespace {

using SceneGraphRender = GraphFixture;

float FirstX(const QuadVertices& quad) { return quad.vertices[0].x; }

TEST_F(SceneGraphRender, PendingNodesComeBackAndTheWalkStopsAtTheFirstInvisibleOrEmitter) {
  auto back = MakeQuad(-100, 0, 10, 0);
  auto front = MakeQuad(0, 0, 0, 0);
  auto upper = MakeQuad(100, 0, 50, 1);
  // Layer -5 is below the layers of the visible quads, yet all three are still submitted, so a low
  // layer must not let a hidden node end the walk early.
  auto hidden = MakeQuad(200, 0, 0, -5);
  auto emitter = MakeEmitter(-5, 0);
  graph->Register(back.get(), true, true);
  graph->Register(front.get(), true, true);
  graph->Register(upper.get(), true, true);
  graph->Register(hidden.get(), true, true);
  graph->Register(emitter.get(), true, true);
  hidden->SetVisible(false, false, true);
  front->SetPosition(Vector3f(0, 0, 1), true);  // re-sorted: now pending
  EXPECT_TRUE(graph->IsPending(front.get()));

  EXPECT_TRUE(graph->Render());
  EXPECT_EQ(graph->GetPendingCount(), 0u);
  EXPECT_TRUE(graph->GetDrawSet().Contains(front.get()));
  const auto quads = SubmittedQuads();
  ASSERT_EQ(quads.size(), 3u);
  // Vertex 0 lies at world x + 395, so -100, 0 and 100 give 295, 395 and 495. Within layer 0 the
  // larger z is drawn first: back has 10, front has 1.
  EXPECT_FLOAT_EQ(FirstX(quads[0].quad), 295.0f) << "layer 0, z 10 first";
  EXPECT_FLOAT_EQ(FirstX(quads[1].quad), 395.0f);
  EXPECT_FLOAT_EQ(FirstX(quads[2].quad), 495.0f) << "layer 1 last";
  for (auto node : {back, front, upper, hidden, emitter}) graph->Unregister(node.get(), true, true, false);
}

TEST_F(SceneGraphRender, NodeDeadSinceTheFrameIsSkipped) {
  auto alive = MakeQuad(0, 0, 0, 0);
  auto dying = MakeQuad(50, 0, 0, 0);
  graph->Register(alive.get(), true, true);
  graph->Register(dying.get(), true, true);
  dying->SetLifetime(5);
  graph->Frame();
  // The lifetime of 5 runs out between Frame and Render, so the node is still in the draw set and
  // the draw itself has to skip it.
  Advance(10);
  graph->Render();
  ASSERT_EQ(SubmittedQuads().size(), 1u);
  EXPECT_FLOAT_EQ(FirstX(SubmittedQuads()[0].quad), 395.0f);
  EXPECT_TRUE(graph->GetDrawSet().Contains(dying.get())) << "dropped by the next frame, not by the draw";
  graph->Frame();
  EXPECT_FALSE(graph->GetDrawSet().Contains(dying.get()));
  graph->Unregister(alive.get(), true, true, false);
}

TEST_F(SceneGraphRender, DrawHandlerResetsClearsDrawsAndFlushes) {
  auto node = MakeQuad(0, 0, 0, 0);
  graph->Register(node.get(), true, true);
  graph->OnDraw();
  EXPECT_FALSE(gl.CallsNamed("glClear").empty());
  EXPECT_EQ(gl.CallsNamed("glDrawElements").size(), 1u);
  graph->OnDraw();
  EXPECT_EQ(gl.CallsNamed("glDrawElements").size(), 2u) << "the batch was reset between frames";
  EXPECT_EQ(SubmittedQuads().size(), 1u);
  graph->Unregister(node.get(), true, true, false);
}

}  // namespace
}  // namespace qlx::test
