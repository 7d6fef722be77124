#include <gtest/gtest.h>

#include <cstdint>

#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIScreen.h"
#include "tests/support/Display.h"
#include "tests/support/gui/GuiGlFixture.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::lobby_tab_look_gl_test {
namespace {

constexpr uint32_t kPressedBlue = 0x1E3C82;  // the middle rows of the pressed button picture
constexpr uint32_t kNormalBlue = 0x3C78C8;   // the middle rows of the resting one

bool IsGlyph(const Rgb& c) { return IsNear(c, 0xFFFFFF, 8); }

// The lobby's layout on the real scene graph (1024 × 768), its game-list tab button moved to the window's
// middle and given the current tab's caption: an icon and the 9-letter title, about 90 px wide.
class LobbyTabLookGl : public GuiGlFixture {
 protected:
  IntrusivePtr<GUIComponent> CentredTab(GUIScreen& screen) {
    IntrusivePtr<GUIComponent> tab = screen.GetComponent("findgamebutton");
    if (!tab) return nullptr;
    tab->SetPosition(0.0f, 0.0f, -1.0f);
    tab->SetCaptionText(u"#{btn_find}Join game");
    return tab;
  }
};

// The current tab is the disabled one: its picture widens to hold the title, light on the pressed picture;
// enabled again it is the narrow resting button.
TEST_F(LobbyTabLookGl, TheCurrentTabsTitleLiesLightOnItsWidePicture) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui());
  {
    const IntrusivePtr<GUIScreen> screen = PushLayout("/-gui/locationscreen.xml");
    ASSERT_TRUE(screen);
    const IntrusivePtr<GUIComponent> tab = CentredTab(*screen);
    ASSERT_TRUE(tab);
    tab->SetEnabled(false);
    Draw("lobby_tab_current");

    // The title's glyphs, in the 24 px band through the middle: all within x −75..75, and some on each
    // side beyond the resting button's 54 px.
    EXPECT_GT(CountWhere(-75, -12, 150, 24, IsGlyph), 200) << "no light title";
    EXPECT_EQ(CountWhere(-120, -12, 45, 24, IsGlyph) + CountWhere(75, -12, 45, 24, IsGlyph), 0)
        << "the title runs past its picture";
    EXPECT_GT(CountWhere(-75, -12, 48, 24, IsGlyph), 0);
    // The pressed picture reaches 78 px on each side (160 wide), so the ground shows beyond 80 only.
    EXPECT_GT(Count(-78, -10, 6, 20, kPressedBlue), 100) << "the picture ends left of the title";
    EXPECT_GT(Count(72, -10, 6, 20, kPressedBlue), 100) << "the picture ends right of the title";
    EXPECT_EQ(Count(84, -10, 20, 20, kPressedBlue), 0);

    tab->SetEnabled(true);
    tab->SetCaptionText(u"#{btn_find}");
    Draw("lobby_tab_other");
    EXPECT_EQ(Count(-78, -10, 40, 20, kPressedBlue), 0);
    // 54 px wide: blue in x −26..26 round the icon, none from 35 px out.
    EXPECT_GT(Count(-26, -10, 52, 20, kNormalBlue), 400) << "no resting picture";
    EXPECT_EQ(Count(-60, -10, 26, 20, kNormalBlue) + Count(35, -10, 26, 20, kNormalBlue), 0)
        << "the resting picture stays wide";
  }
  PopScreens();
  StopGui();
}

}  // namespace
}  // namespace qlx::test::lobby_tab_look_gl_test
