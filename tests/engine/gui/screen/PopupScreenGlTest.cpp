#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/screen/PopupLayoutPaths.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/gui/GuiFrames.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/TokenLocalizer.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::popup_screen_gl_test {
namespace {

// The sample confirmation popup over the stack layout, on the real scene graph and scheduler.
class PopupScreenGl : public testing::Test {
 protected:
  // The pixel of the last frame at scene coordinates (the window's middle is 0, 0).
  Rgb At(int32_t x, int32_t y) const { return frame.At(frame.width / 2 + x, frame.height / 2 + y); }
  void RunFrames(int32_t count) { RunGuiFrames(runner, count, frame); }
  static int32_t Sum(const Rgb& c) { return c.r + c.g + c.b; }
  // Pixels of the w × h rectangle at (x, y) (scene coordinates) that pass the test.
  template <typename Test>
  int32_t Count(int32_t x, int32_t y, int32_t w, int32_t h, Test test) const {
    int32_t count = 0;
    for (int32_t i = 0; i < w; ++i) {
      for (int32_t j = 0; j < h; ++j) count += test(At(x + i, y + j)) ? 1 : 0;
    }
    return count;
  }

  FrameRunner runner;
  CapturedFrame frame;
};

// A screen filled with 0x4080C0 below the sample confirmation popup: its frame (420 × 220, x −210..210) with
// the message line at y −40 and the buttons (120 × 32) at x −80 and 80, y 70.
TEST_F(PopupScreenGl, AConfirmationDarkensTheScreenBelowAndShowsFrameButtonsAndMessage) {
  QLX_REQUIRE_DISPLAY();
  std::shared_ptr<FakeClock> clock = InstallFakeClock();
  clock->SetFrequency(1000);
  clock->SetTicksStep(1);
  WriteGraphConfig("800", "600", "0");
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  graph.GetEngine()->SetFocusHandlers([] {}, [] {});
  Core::Instance().SetActive(true);
  InputResumeTime::ResetForTest();
  ASSERT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
  Font::Load(0, "/sample/font/block8x16.xml");
  Font::Load(1, "/sample/font/block8x16.xml");
  ScopedTokenLocalizer texts({{u"yes", u"Yes"}, {u"no", u"No"}});
  auto input = InstallFakeInput();
  input->mouse = Vector2f(790.0f, 590.0f);
  PopupLayoutPaths::Set(PopupScreen::kKindConfirm, "/-gui/confirmscreen.xml");
  {
    GUIManager& manager = GUIManager::Instance();
    auto base = MakeIntrusive<TestScreen>();
    ASSERT_TRUE(base->LoadText(
        "<screen><name>fill</name><rootcomponent><name>root</name><event><name>create</name><node>"
        "<mesh width=\"%1\" height=\"%1\" color=\"0xFF4080C0\"/></node></event></rootcomponent></screen>"));
    manager.PushScreen(base, 0, true);
    RunFrames(3);
    EXPECT_TRUE(IsNear(At(-300, 250), 0x4080C0)) << At(-300, 250);

    auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindConfirm);
    popup->SetMessage(u"Leave the battle and lose the round?", 1, 0);
    manager.PushScreen(popup, 0, true);
    RunFrames(3);
    frame.SavePng("gui_popup");
    // The overlay (0xA0000000) darkens the screen below outside the frame.
    for (const Rgb& c : {At(-300, 250), At(300, -250), At(0, 200)}) EXPECT_TRUE(IsNear(c, 0x183048)) << c;
    // The frame's light middle and its border band.
    EXPECT_GT(Sum(At(-150, 40)), 600) << At(-150, 40);
    EXPECT_EQ(Count(-204, -80, 4, 160, [](const Rgb& c) { return IsNear(c, 0x78788C); }), 4 * 160);
    // Both buttons (120 × 32 at x −80 and 80, y 70) are mostly blue.
    const auto blue = [](const Rgb& c) { return c.b > c.r + 40; };
    EXPECT_GT(Count(-140, 54, 120, 32, blue), 120 * 32 / 2);
    EXPECT_GT(Count(20, 54, 120, 32, blue), 120 * 32 / 2);
    // Ink in the message's line, none below it.
    const auto ink = [](const Rgb& c) { return Sum(c) < 100; };
    EXPECT_GT(Count(-190, -50, 380, 20, ink), 500);
    EXPECT_EQ(Count(-190, 0, 380, 20, ink), 0);
    manager.PopAllScreens();
    RunFrames(1);
  }
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::popup_screen_gl_test
