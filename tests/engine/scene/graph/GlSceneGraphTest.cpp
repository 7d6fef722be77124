#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system/Config.h"
#include "engine/core/tasks/Clock.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Task.h"
#include "engine/core/tasks/TaskManager.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/core/window/ScreenResolution.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/graph/SceneGraphTask.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/NodePrototype.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/render/QuadRenderer.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test {
namespace {

class GlSceneGraphGl : public testing::Test {
 protected:
  void RunFrames(int32_t count) { frames = runner.Run(count); }
  Rgb At(size_t frame, int32_t x, int32_t y) const { return frames.at(frame).At(x, y); }
  static bool Is(const Rgb& c, uint32_t rgb) { return IsNear(c, rgb); }
  IntrusivePtr<SceneNode> Quad(float x, float y, float z, int32_t layer, float size, uint32_t argb) {
    IntrusivePtr<SceneNode> node = MakeIntrusive<SceneNode>();
    node->SetVisualProperties(VisualProperties(size, size, -1.0f, -1.0f));
    node->SetColor(argb);
    node->SetPosition(Vector3f(x, y, z), true);
    node->SetLayer(layer, false);
    return node;
  }
  FrameRunner runner;
  std::vector<CapturedFrame> frames;
};

TEST_F(GlSceneGraphGl, ConstructsDrawsInOrderAndOperatesTheWindow) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig();
  auto log = AttachRecordingLog();
  const ScreenResolution& modes = ScreenResolution::Instance();
  const bool accepted = modes.IsSupported(1024, 768);
  int32_t expectedWidth = 1024, expectedHeight = 768;
  if (!accepted && !modes.GetModes().empty()) {
    expectedWidth = modes.GetModes().back().width;
    expectedHeight = modes.GetModes().back().height;
  }

  const int32_t tasksBefore = Core::Instance().GetTaskManager().GetTaskCount();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted()) << [&] {
    std::string all;
    for (const auto& line : log->lines) all += line.text + "\n";
    return all;
  }();
  if (!accepted) {
    EXPECT_TRUE(log->HasLine("Current screen resolution is invalid: 1024x768"));
    EXPECT_TRUE(log->HasLine("Detecting appropriate screen resolution..."));
  }
  EXPECT_EQ(ReferenceSize::Get().x, static_cast<float>(expectedWidth));
  EXPECT_EQ(ReferenceSize::Get().y, static_cast<float>(expectedHeight));
  EXPECT_TRUE(log->HasLine("SceneGraph is constructed."));
  EXPECT_EQ(Core::Instance().GetTaskManager().GetTaskCount(), tasksBefore + 1) << "the task *SceneGraph";
  EXPECT_TRUE(graph.IsWindowed());
  graph.GetEngine()->SetMaxFps(0);
  {
    const int32_t cx = expectedWidth / 2, cy = expectedHeight / 2;
    std::vector<IntrusivePtr<SceneNode>> nodes = {
        Quad(0, 0, 5, 0, 180, 0xFFFF0000),   // layer 0, further back: covered
        Quad(0, 0, 0, 0, 160, 0xFF0000FF),   // layer 0, nearer: blue
        Quad(0, 0, 100, 1, 80, 0xFF00FF00),  // layer 1 covers layer 0 whatever its z
        Quad(0, 0, 500, 2, 20, 0xFFFFFFFF),  // layer 2 on top
    };
    auto clipParent = Quad(-300, 0, 0, 3, 4, 0xFFFFFFFF);  // white: children take its tint
    clipParent->SetClipRegion(-20, -20, 20, 20);
    auto clipped = Quad(0, 0, 0, 4, 100, 0xFFFF00FF);
    clipParent->AddChild(clipped);
    nodes.push_back(clipParent);
    auto vivid = Quad(300, 0, 0, 0, 40, 0xFF00FFFF);
    vivid->SetVivid(true);
    vivid->SetRotation(0.785f, true);
    nodes.push_back(vivid);
    auto hidden = Quad(0, 200, 0, 6, 40, 0xFFFF8000);
    hidden->SetVisible(false, false, true);
    nodes.push_back(hidden);
    auto emitter = Quad(100, 200, 0, 6, 40, 0xFFFF8000);
    emitter->SetEmitter(MakeIntrusive<NodePrototype>());
    nodes.push_back(emitter);
    for (const auto& node : nodes) graph.Register(node.get(), true, true);

    RunFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    const size_t last = 2;
    EXPECT_TRUE(Is(At(last, cx, cy), 0xFFFFFF)) << "layer 2";
    EXPECT_TRUE(Is(At(last, cx + 25, cy), 0x00FF00)) << "layer 1";
    EXPECT_TRUE(Is(At(last, cx + 60, cy), 0x0000FF)) << "smaller z covers larger";
    EXPECT_TRUE(Is(At(last, cx + 85, cy), 0xFF0000)) << "the back quad outside the front one";
    EXPECT_TRUE(Is(At(last, cx - 310, cy), 0xFF00FF)) << "clipped child inside its clip";
    EXPECT_TRUE(Is(At(last, cx - 330, cy), 0x000000)) << "background outside the clip";
    EXPECT_TRUE(Is(At(last, cx - 300, cy - 30), 0x000000)) << "background outside the clip";
    EXPECT_TRUE(Is(At(last, cx + 300, cy), 0x00FFFF)) << "rotated vivid node";
    EXPECT_TRUE(Is(At(last, cx + 300 + 25, cy), 0x00FFFF)) << "its corner reaches past the half side";
    EXPECT_TRUE(Is(At(last, cx, cy + 200), 0x000000)) << "invisible node";
    EXPECT_TRUE(Is(At(last, cx + 100, cy + 200), 0x000000)) << "emitter";
    frames.at(last).SavePng("scene_graph");

    // Window operations.
    graph.SetWindowSize(800, 600);
    EXPECT_EQ(ReferenceSize::Get().x, 800.0f);
    EXPECT_EQ(ReferenceSize::Get().y, 600.0f);
    auto corner = Quad(395, 295, 0, 9, 10, 0xFFFFFFFF);
    graph.Register(corner.get(), true, true);
    RunFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(Is(At(1, 795, 595), 0xFFFFFF)) << "bottom-right node in place after the resize";
    EXPECT_TRUE(Is(At(1, 785, 585), 0x000000));
    for (const auto& node : nodes) graph.Unregister(node.get(), true, true, false);
    graph.Unregister(corner.get(), true, true, false);
  }

  graph.SetSystemCursor(true);
  EXPECT_TRUE(SceneGraph::IsSystemCursorShown());
  EXPECT_TRUE(Config::Instance().systemcursor);
  graph.SetSystemCursor(false);
  EXPECT_FALSE(SceneGraph::IsSystemCursorShown());
  EXPECT_FALSE(Config::Instance().systemcursor);

  graph.SetWindowed(false);
  EXPECT_TRUE(Config::Instance().fullscreen);
  EXPECT_FALSE(graph.IsWindowed());
  graph.SetWindowed(true);
  EXPECT_FALSE(Config::Instance().fullscreen);
  EXPECT_TRUE(graph.IsWindowed());

  SceneGraph::Destroy();
  EXPECT_TRUE(log->HasLine("SceneGraph::~SceneGraph, node leaks: 0"));
}

TEST_F(GlSceneGraphGl, ColourKeyframeIsMidFadeAtKnownClockTime) {
  QLX_REQUIRE_DISPLAY();
  std::shared_ptr<FakeClock> fakeClock = InstallFakeClock();
  fakeClock->SetFrequency(1000);
  fakeClock->SetTicksStep(1);  // the main loop waits for whole milliseconds
  WriteGraphConfig("800", "600");
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  const int32_t cx = static_cast<int32_t>(ReferenceSize::Get().x) / 2;
  const int32_t cy = static_cast<int32_t>(ReferenceSize::Get().y) / 2;

  // The node runs on its own timer, which moves only with the fake clock.
  IntrusivePtr<Timer> clock = MakeIntrusive<Timer>();
  fakeClock->Advance(100000);
  clock->Update();
  const int64_t t0 = static_cast<int64_t>(clock->GetTime());
  ASSERT_GT(t0, 0);
  auto node = Quad(0, 0, 0, 0, 100, 0xFFFF0000);
  node->SetTimer(clock, true, true);
  auto from = MakeIntrusive<Keyframe>(t0);
  from->SetColor(0xFFFF0000);
  auto to = MakeIntrusive<Keyframe>(t0 + 1000);
  to->SetColor(0xFF0000FF);
  node->AddKeyframe(from);
  node->AddKeyframe(to);
  graph.Register(node.get(), true, true);

  struct Step {
    int64_t at;
    uint32_t rgb;  // 255 + (0 - 255) * d / 1000 and 255 * d / 1000, truncated
  };
  for (const Step& step :
       {Step{500, 0x80007F}, Step{750, 0x4000BF}, Step{1000, 0x0000FF}, Step{1400, 0x0000FF}}) {
    // Counting restarts here, so the clock reads of the frames in between are not the node's time.
    clock->Start(true);
    fakeClock->Advance(static_cast<uint64_t>(t0 + step.at - static_cast<int64_t>(clock->GetTime())));
    clock->Update();
    ASSERT_EQ(static_cast<int64_t>(clock->GetTime()), t0 + step.at);
    RunFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    for (size_t frame = 0; frame < 2; ++frame) {
      const Rgb c = At(frame, cx, cy);
      EXPECT_TRUE(Is(c, step.rgb)) << "at +" << step.at << " ms, frame " << frame << ": " << c.r << "," << c.g
                                   << "," << c.b;
    }
    EXPECT_TRUE(Is(At(1, cx + 60, cy), 0x000000)) << "outside the quad";
  }
  graph.Unregister(node.get(), true, true, false);
  SceneGraph::Destroy();
}

// A deferred start delay registers and starts a copy of the node after the delay: the node shows, and so
// do the particles its attached emitter adds to the copy.
TEST_F(GlSceneGraphGl, DeferredNodeShowsWithItsAttachedParticlesAfterTheDelay) {
  QLX_REQUIRE_DISPLAY();
  std::shared_ptr<FakeClock> fakeClock = InstallFakeClock();
  fakeClock->SetFrequency(1000);
  fakeClock->SetTicksStep(1);
  WriteGraphConfig("800", "600");
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  const int32_t cx = static_cast<int32_t>(ReferenceSize::Get().x) / 2;
  const int32_t cy = static_cast<int32_t>(ReferenceSize::Get().y) / 2;

  // The nodes run on their own timer, which moves only when the test says so.
  IntrusivePtr<Timer> clock = MakeIntrusive<Timer>();
  fakeClock->Advance(100000);
  clock->Update();
  auto star = Quad(-100, 0, 0, 0, 20, 0xFFFFFFFF);    // white: its children take its tint
  auto emitter = Quad(100, 0, 0, 1, 30, 0xFF00FF00);  // beside the star; an emitter itself is never drawn
  auto prototype = MakeIntrusive<NodePrototype>();
  prototype->attached = true;
  emitter->SetEmitter(prototype);
  star->AddChild(emitter);
  star->SetTimer(clock, true, true);
  star->SetStartDelay(250, true);

  RunFrames(2);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(Is(At(1, cx - 100, cy), 0x000000)) << "the star waits for its delay";
  EXPECT_TRUE(Is(At(1, cx, cy), 0x000000)) << "no particle yet";

  fakeClock->Advance(250);
  clock->Update();
  RunFrames(3);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_TRUE(Is(At(2, cx - 100, cy), 0xFFFFFF)) << "the star after its delay";
  EXPECT_TRUE(Is(At(2, cx, cy), 0x00FF00)) << "the attached emitter's particle";
  EXPECT_TRUE(Is(At(2, cx + 20, cy), 0x000000)) << "outside the particle";
  frames.at(2).SavePng("deferred_particles");
  SceneGraph::Destroy();
}

// A window that never had the focus runs at the unfocused cap from the start: over 300 ms of the real
// loop at most 3 frames are drawn and presented (one per 100 ms), where the configured rate would give
// many more. Window events are ignored meanwhile, as for a window that the focus never reaches (this
// display may hand it the focus a moment later).
TEST_F(GlSceneGraphGl, WindowWithoutFocusStartsAtTheUnfocusedCap) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig();
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  const IntrusivePtr<QlxEngine> engine = graph.GetEngine();
  if (engine->HasInputFocus()) GTEST_SKIP() << "this display gave the new window the focus";
  EXPECT_EQ(engine->GetMaxFps(), SceneGraph::kUnfocusedMaxFps);
  Clock& clock = GetClock();
  const uint64_t start = clock.Ticks();
  int32_t presented = 0;
  // Past 300 ms the loop also waits for its first frame, which a loaded machine may present late.
  engine->SetUpdateHandler([&] { return clock.Ticks() - start >= 300 && presented >= 1; });
  engine->SetDrawHandler([&] {
    graph.OnDraw();
    ++presented;
  });
  SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
  engine->Run();
  SDL_EventState(SDL_WINDOWEVENT, SDL_ENABLE);
  EXPECT_LE(presented, 3);
  EXPECT_GE(presented, 1);
  SceneGraph::Destroy();
}

// The loop presents a frame only when it shows something new, with the focus (true) or without it: of six
// frames, where the quad moves once before the fourth, the first and the fourth are presented. The focus
// comes as the window event a window manager sends; the rate is then the configured one, else the
// unfocused cap.
class GlSceneGraphPresentsGl : public GlSceneGraphGl, public testing::WithParamInterface<bool> {};

TEST_P(GlSceneGraphPresentsGl, OnlyChangedFrames) {
  QLX_REQUIRE_DISPLAY();
  const bool focused = GetParam();
  WriteGraphConfig("1024", "768", "0");
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  const IntrusivePtr<QlxEngine> engine = graph.GetEngine();
  if (engine->HasInputFocus()) GTEST_SKIP() << "this display gave the new window the focus";
  if (focused) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    event.window.windowID = SDL_GetWindowID(engine->GetWindow());
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    // A round of the loop handles the event; the display's own focus-lost, arriving late on a busy machine,
    // may follow it, so the event goes again until the loop ends on the configured rate.
    int32_t rounds = 0;
    engine->SetUpdateHandler([&] {
      if (engine->GetMaxFps() == 60 || ++rounds == 50) return true;
      SDL_PushEvent(&event);
      return false;
    });
    engine->Run();
  }
  ASSERT_EQ(engine->GetMaxFps(), focused ? 60 : SceneGraph::kUnfocusedMaxFps);
  Config::Instance().debuginfo = 0;  // no statistics line
  const QuadRenderer* renderer = QuadRenderer::Get();
  ASSERT_NE(renderer, nullptr);
  IntrusivePtr<SceneNode> quad = Quad(0, 0, 0, 0, 40, 0xFF00FF00);
  graph.Register(quad.get(), true, true);
  const int64_t presentedBefore = renderer->GetRenderStats().presentedFrames;
  std::vector<int64_t> presented;  // frames presented before each update
  Clock& clock = GetClock();
  uint64_t firstUpdate = 0;
  engine->SetUpdateHandler([&] {
    if (presented.empty()) firstUpdate = clock.Ticks();
    presented.push_back(renderer->GetRenderStats().presentedFrames - presentedBefore);
    if (presented.size() == 4) quad->SetPosition(Vector3f(50, 0, 0), true);
    graph.Frame();
    return presented.size() == 7;  // the seventh update ends the loop before its draw
  });
  SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
  engine->Run();
  SDL_EventState(SDL_WINDOWEVENT, SDL_ENABLE);
  const uint64_t span = clock.Ticks() - firstUpdate;
  EXPECT_EQ(presented, (std::vector<int64_t>{0, 1, 1, 1, 2, 2, 2}));
  // Without the focus six frame lengths of 100 ms lie between the first update and the last: at most one
  // frame per 100 ms.
  if (!focused) {
    EXPECT_GE(span, 600u);
  }
  graph.Unregister(quad.get(), true, true, false);
  SceneGraph::Destroy();
}

INSTANTIATE_TEST_SUITE_P(Focus, GlSceneGraphPresentsGl, testing::Bool());

}  // namespace
}  // namespace qlx::test
