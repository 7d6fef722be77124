#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/screen/PopupLayoutPaths.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/scene/ReferenceSize.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/support/Display.h"
#include "tests/support/TokenLocalizer.h"
#include "tests/support/gui/GuiGlFixture.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::popup_screen_gl_test {
namespace {

// The sample confirmation popup over the stack layout, on the real scene graph and scheduler at 800 × 600.
class PopupScreenGl : public GuiGlFixture {
 protected:
  static int32_t Sum(const Rgb& c) { return c.r + c.g + c.b; }
};

// A screen filled with 0x4080C0 below the sample confirmation popup: its frame (420 × 220, x −210..210) with
// the message line at y −40 and the buttons (120 × 32) at x −80 and 80, y 70.
TEST_F(PopupScreenGl, AConfirmationDarkensTheScreenBelowAndShowsFrameButtonsAndMessage) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui({.width = "800", .height = "600", .mouse = Vector2f(790.0f, 590.0f)}));
  ScopedTokenLocalizer texts({{u"yes", u"Yes"}, {u"no", u"No"}});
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
    EXPECT_EQ(CountWhere(-204, -80, 4, 160, [](const Rgb& c) { return IsNear(c, 0x78788C); }), 4 * 160);
    // Both buttons (120 × 32 at x −80 and 80, y 70) are mostly blue.
    const auto blue = [](const Rgb& c) { return c.b > c.r + 40; };
    EXPECT_GT(CountWhere(-140, 54, 120, 32, blue), 120 * 32 / 2);
    EXPECT_GT(CountWhere(20, 54, 120, 32, blue), 120 * 32 / 2);
    // Ink in the message's line, none below it.
    const auto ink = [](const Rgb& c) { return Sum(c) < 100; };
    EXPECT_GT(CountWhere(-190, -50, 380, 20, ink), 500);
    EXPECT_EQ(CountWhere(-190, 0, 380, 20, ink), 0);
  }
  PopScreens();
  StopGui();
}

}  // namespace
}  // namespace qlx::test::popup_screen_gl_test
