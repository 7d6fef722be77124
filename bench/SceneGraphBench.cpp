/*
 * Times whole scene graph frames over a given number of nodes: with z left alone, with a tenth of
 * the nodes changing z, and with real GL drawing. RunFrames chooses the renderer, builds a
 * GraphScene and calls Step once an iteration; Step moves a hand-driven clock, updates the timers,
 * then runs and renders the graph. The clock and the scene graph are global, so a GraphScene
 * installs its own when built and takes them down when destroyed, and two must not be alive at
 * once.
 */
#include "engine/scene/graph/SceneGraph.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/tasks/Clock.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/window/GlApi.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/render/QuadRendererHooks.h"

namespace {

using namespace qlx;

// A clock that moves only when told.
class ManualClock : public Clock {
 public:
  uint64_t Counter() override { return ms_; }
  // Counter counts milliseconds, so the frequency is 1000 a second and Counter and Ticks agree.
  uint64_t Frequency() override { return 1000; }
  uint64_t Ticks() override { return ms_; }
  // Returns at once and moves the time forward instead of sleeping, so a wait costs the benchmark
  // no real time.
  void Delay(uint32_t ms) override { ms_ += ms; }
  void Advance(uint64_t ms) { ms_ += ms; }

 private:
  uint64_t ms_ = 100000;
};

template <typename R, typename... A>
R GL_APIENTRY NoOpEntry(A...) {
  // A void entry has nothing to return, so the return is compiled only for the other types, which
  // answer a zero value.
  if constexpr (!std::is_void_v<R>) return R{};
}

struct FillNoOp {
  // The signature is deduced from the entry itself, so each one gets a NoOpEntry of exactly its
  // own type.
  template <typename R, typename... A>
  void operator()(const char*, R(GL_APIENTRY*& entry)(A...)) const {
    entry = &NoOpEntry<R, A...>;
  }
};

const GlApi& NoOpGl() {
  static const GlApi api = [] {
    GlApi table;
    table.ForEachEntry(FillNoOp{});
    return table;
  }();
  return api;
}

// N registered nodes: half static sprites over 8 textures and 4 layers, a quarter keyframed (position and
// colour), a quarter moving with velocity; a tenth change z each frame when `resort` is set.
class GraphScene {
 public:
  // Draws through the current renderer.
  explicit GraphScene(int32_t count) {
    clock_ = std::make_shared<ManualClock>();
    // Installed before the core and the timer are created, so that they find the manual clock from
    // the start.
    SetClockForTest(clock_);
    Core::Instance();
    timer_ = MakeIntrusive<Timer>();
    SceneGraph::InstallForTest(SceneGraph::CreateForTest(Vector2f(1024, 768), [] { return 60; }));
    for (int32_t i = 0; i < 8; ++i) textures_.push_back(MakeIntrusive<QlxTexture>(16, 16));
    for (int32_t i = 0; i < count; ++i) {
      auto node = MakeIntrusive<SceneNode>();
      node->SetTimer(timer_, true, true);
      node->SetVisualProperties(VisualProperties(16, 16, -1, -1));
      node->SetTexture(textures_[static_cast<size_t>(i % 8)]);
      node->SetPosition(Vector3f(static_cast<float>((i * 37) % 1000 - 500),
                                 static_cast<float>((i * 91) % 740 - 370), static_cast<float>(i % 50)),
                        true);
      node->SetLayer(i % 4, false);
      // Layer and kind are both i % 4, so each kind sits in a layer of its own: keyframed nodes in
      // layer 2, moving ones in layer 3. Kinds 0 and 1 get neither keyframes nor velocity.
      const int32_t kind = i % 4;
      if (kind == 2) {
        for (int64_t k = 1; k <= 4; ++k) {
          auto keyframe = MakeIntrusive<Keyframe>(Now() + k * 100000);
          keyframe->SetPosition(Vector3f(static_cast<float>(k * 10), 0, 0));
          keyframe->SetColor(0xFF000000u | static_cast<uint32_t>(k * 0x203040));
          node->AddKeyframe(keyframe);
        }
      } else if (kind == 3) {
        node->SetVelocity(Vector3f(0.01f, 0.02f, 0));
      }
      SceneGraph::Peek()->Register(node.get(), true, true);
      nodes_.push_back(node);
    }
  }
  ~GraphScene() {
    // Takes things down in the reverse of the order they were set up: nodes, graph, timer, and
    // last the clock, which the others may read.
    nodes_.clear();
    SceneGraph::Destroy();
    timer_.reset();
    SetClockForTest(nullptr);
  }

  void Step(bool resort, bool flush, QuadRenderer* renderer) {
    // Time moves before the timers update, and the timers before the graph runs, so each frame
    // sees a step of 16 ms.
    clock_->Advance(16);
    timer_->Update();
    Core::Instance().GetSystemTimer()->Update();
    if (resort) {
      // Frame 3 moves nodes 3, 13, 23 and so on, so ten frames touch every node once. Node 13 then
      // gets z = (21 + 13) % 50 = 34. On its next visit the value is 20 further modulo 50, so the
      // z really changes.
      for (size_t i = frame_ % 10; i < nodes_.size(); i += 10) {
        const Vector3f& p = *nodes_[i]->GetPosition();
        nodes_[i]->SetPosition(Vector3f(p.x, p.y, static_cast<float>((frame_ * 7 + i) % 50)), true);
      }
    }
    ++frame_;
    SceneGraph& graph = *SceneGraph::Peek();
    graph.Frame();
    if (flush) {
      graph.BeginDraw();
      graph.Render();
      graph.EndDraw();
    } else {
      graph.Render();
      // Nothing is flushed on this path, so the queued quads are dropped here; otherwise they
      // would pile up from frame to frame.
      renderer->ResetBatches();
    }
  }

 private:
  int64_t Now() const { return static_cast<int64_t>(timer_->GetTime()); }

  std::shared_ptr<ManualClock> clock_;
  IntrusivePtr<Timer> timer_;
  std::vector<IntrusivePtr<QlxTexture>> textures_;
  std::vector<IntrusivePtr<SceneNode>> nodes_;
  size_t frame_ = 0;
};

void RunFrames(benchmark::State& state, bool resort, bool gl) {
  const auto count = static_cast<int32_t>(state.range(0));
  QuadRenderer* renderer = nullptr;
  // Declared outside the branch and before the scene, so the renderer outlives the nodes and the
  // graph that draw through it.
  std::unique_ptr<QuadRenderer> headless;
  if (gl) {
    if (SDL_getenv("DISPLAY") == nullptr) {
      state.SkipWithError("needs a display (Xvfb)");
      return;
    }
    IntrusivePtr<QlxEngine> engine = QlxEngine::Instance(true);
    // The engine is started only if no renderer exists yet, so a later run in the same process
    // uses the one already there.
    if (QuadRenderer::Get() == nullptr) {
      engine->SetWindowSize(1024, 768);
      QuadRendererHooks::Install(nullptr);
      if (!engine->Start()) {
        state.SkipWithError("the engine did not start");
        return;
      }
    }
    renderer = QuadRenderer::Get();
  } else {
    headless = std::make_unique<QuadRenderer>(
        NoOpGl(), 1,
        [] {
          return WindowSize{1024, 768};
        },
        [] {});
    renderer = headless.get();
  }
  // Building and registering the nodes happens ahead of the loop and is not timed.
  GraphScene scene(count);
  for (auto _ : state) scene.Step(resort, gl, renderer);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["nodes_per_frame"] = static_cast<double>(count);
}

void BM_SceneGraphFrame(benchmark::State& state) { RunFrames(state, false, false); }
void BM_SceneGraphFrameResort(benchmark::State& state) { RunFrames(state, true, false); }
void BM_SceneGraphFrameGL(benchmark::State& state) { RunFrames(state, false, true); }

BENCHMARK(BM_SceneGraphFrame)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneGraphFrameResort)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneGraphFrameGL)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
