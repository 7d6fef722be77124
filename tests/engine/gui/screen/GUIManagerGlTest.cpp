#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/engine/gui/GuiFrames.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::gui_manager_gl_test {
namespace {

// The stack layout with the modal one pushed over it, on the real scene graph and scheduler.
class GUIManagerGl : public testing::Test {
 protected:
  // The pixel of the last frame at scene coordinates (the window's middle is 0, 0).
  Rgb At(int32_t x, int32_t y) const { return frame.At(frame.width / 2 + x, frame.height / 2 + y); }
  // Runs frames and keeps the last one. The loop's end ends every task: the game mouse and the screens
  // on the stack are added again first.
  void RunFrames(int32_t count) { RunGuiFrames(runner, count, frame); }
  // Points the fake mouse at scene coordinates.
  void PointAt(int32_t x, int32_t y) {
    input->mouse = Vector2f(ReferenceSize::Width() / 2.0f + static_cast<float>(x),
                            ReferenceSize::Height() / 2.0f + static_cast<float>(y));
  }

  std::shared_ptr<FakeInput> input;
  FrameRunner runner;
  CapturedFrame frame;
};

// Base "under" (x −100..20, its normal look 0x404080, hover 0x8080FF) and the modal "okbutton" over it
// (x −100..−60, normal 0x806040, hover 0xFFC080) inside its window (x −110..−50, 0x202020).
TEST_F(GUIManagerGl, OnlyTheModalScreenReactsUntilItCloses) {
  QLX_REQUIRE_DISPLAY();
  std::shared_ptr<FakeClock> clock = InstallFakeClock();
  clock->SetFrequency(1000);
  clock->SetTicksStep(1);  // the main loop waits for whole milliseconds
  WriteGraphConfig("800", "600", "0");
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  // Other windows on the display may take the focus: the screens stay active and the timers run.
  graph.GetEngine()->SetFocusHandlers([] {}, [] {});
  Core::Instance().SetActive(true);
  InputResumeTime::ResetForTest();
  ASSERT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
  input = InstallFakeInput();
  PointAt(250, 250);
  {
    GUIManager& manager = GUIManager::Instance();
    auto base = MakeIntrusive<GUIScreen>();
    ASSERT_TRUE(base->Load("/-gui/test/stack.xml"));
    manager.PushScreen(base, 0, true);
    RunFrames(3);
    EXPECT_TRUE(IsNear(At(-35, 0), 0x404080)) << At(-35, 0);

    auto modal = MakeIntrusive<GUIScreen>();
    ASSERT_TRUE(modal->Load("/-gui/test/modal.xml"));
    manager.PushScreen(modal, 0, true);
    RunFrames(2);
    PointAt(-80, 0);
    RunFrames(3);
    EXPECT_TRUE(IsNear(At(-95, -10), 0xFFC080)) << At(-95, -10);
    EXPECT_TRUE(IsNear(At(-35, 0), 0x404080)) << At(-35, 0);
    EXPECT_TRUE(IsNear(At(-105, 0), 0x202020)) << At(-105, 0);
    frame.SavePng("screen_stack");

    modal->Close(nullptr);
    clock->Advance(250);
    RunFrames(3);
    EXPECT_EQ(manager.GetTopScreen(), base);
    EXPECT_TRUE(IsNear(At(-95, -10), 0x8080FF)) << At(-95, -10);
    EXPECT_TRUE(IsNear(At(-35, 0), 0x8080FF)) << At(-35, 0);
    manager.PopAllScreens();
    RunFrames(1);
  }
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::gui_manager_gl_test
