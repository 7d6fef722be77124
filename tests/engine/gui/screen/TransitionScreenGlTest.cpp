/*
 * Draws a transition between two single-coloured screens and reads pixels from two opposite
 * corners of the window. The timeline is counted from the transition's own start time: darkening
 * until 500 ms, the swap to the new screen under full black, then opening until 1000 ms. FrameAt
 * moves the clock to a point on that timeline and draws one frame, so its times have to rise
 * within a case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/TransitionScreen.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/support/Display.h"
#include "tests/support/gui/GuiGlFixture.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::transition_screen_gl_test {
namespace {

// A screen that fills the window with one colour.
IntrusivePtr<TestScreen> Filled(const std::string& colour) {
  auto screen = MakeIntrusive<TestScreen>();
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
  // void.
  EXPECT_TRUE(
      screen->LoadText("<screen><name>fill</name><rootcomponent><name>root</name><event><name>create</name>"
                       "<node><mesh width=\"%1\" height=\"%1\" color=\"" +
                       colour + "\"/></node></event></rootcomponent></screen>"));
  return screen;
}

class PushFilled : public TransitionScreen::Action {
 public:
  // Builds the new screen only when the action runs, so it does not exist during the darkening
  // half.
  void perform() override { GUIManager::Instance().PushScreen(Filled("0xFF80C040"), 0, true); }
};

// The real scene graph and scheduler at 800 × 600.
class TransitionScreenGl : public GuiGlFixture {
 protected:
  void RunFrame() { RunFrames(1); }
  // Brings the system timer to ms after the start, then draws one frame.
  void FrameAt(int64_t ms) {
    Core::Instance().GetSystemTimer()->Update();
    const int64_t now = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
    // The clock can only be moved forward. Without the check, a time already passed would turn
    // into a huge unsigned step.
    if (start + ms > now) clock->Advance(static_cast<uint64_t>(start + ms - now));
    RunFrame();
  }
  // Two corners on a diagonal show that the fade covers the window's full width and height.
  Rgb Corner() const { return frame.At(0, 0); }
  Rgb OtherCorner() const { return frame.At(frame.width - 1, frame.height - 1); }

  int64_t start = 0;
};

TEST_F(TransitionScreenGl, TheCornersDarkenToBlackAndOpenOnTheNewScreen) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(
      StartGui({.width = "800", .height = "600", .mouse = Vector2f(0.0f, 0.0f), .fonts = 0}));
  {
    GUIManager& manager = GUIManager::Instance();
    manager.PushScreen(Filled("0xFF4080C0"), 0, true);
    RunFrame();
    RunFrame();
    EXPECT_TRUE(IsNear(Corner(), 0x4080C0)) << Corner();

    auto transition = MakeIntrusive<TransitionScreen>(0);
    transition->SetAction(std::make_unique<PushFilled>());
    start = static_cast<int64_t>(transition->GetStartTime());
    manager.PushScreen(transition, 0, true);
    // Leaves the stack as the holder of the transition, so the test does not keep it alive after
    // it is popped.
    transition.reset();
    FrameAt(250);
    frame.SavePng("gui_transition");
    // Halfway into the darkening, blue should be near half of 0xC0 = 192, about 96. The bounds 152
    // and 32 only require a clear change that is not yet black.
    EXPECT_LT(Corner().b, 0xC0 - 40) << Corner();
    EXPECT_GT(Corner().b, 0x20) << Corner();
    EXPECT_LT(OtherCorner().b, 0xC0 - 40) << OtherCorner();
    FrameAt(500);
    EXPECT_TRUE(IsNear(Corner(), 0x000000)) << Corner();
    EXPECT_TRUE(IsNear(OtherCorner(), 0x000000)) << OtherCorner();
    FrameAt(1000);
    // One frame past the end, so the corners show the new screen without the transition over it.
    FrameAt(1050);
    EXPECT_TRUE(IsNear(Corner(), 0x80C040)) << Corner();
    EXPECT_TRUE(IsNear(OtherCorner(), 0x80C040)) << OtherCorner();
  }
  // The screens are popped while the graphics are still up, before StopGui.
  PopScreens();
  StopGui();
}

}  // namespace
}  // namespace qlx::test::transition_screen_gl_test
