#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/support/Display.h"
#include "tests/support/gui/GuiGlFixture.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::gui_list_gl_test {
namespace {

bool IsInk(const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// The sample lists screen on the real scene graph and scheduler at 800 × 600, its grids filled from code.
class GUIListGl : public GuiGlFixture {};

// "chat" (200 × 100 at −250, −150, rows of 20 from y −200) over its panel; "inventory" (cells 66 × 100 at
// x 133, 199, 265, y −150) and "table" (cells 64 × 64 at x 136, 200, 264, y 0) in red and blue at half
// alpha over black.
TEST_F(GUIListGl, DrawsRowsSelectorsPanelCheckerboardAndScrollBar) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui({.width = "800", .height = "600", .mouse = Vector2f(790.0f, 590.0f)}));
  {
    const IntrusivePtr<GUIScreen> screen = PushLayout("/-gui/test/lists.xml");
    ASSERT_TRUE(screen);
    const auto chat = DynamicPointerCast<GUIList>(screen->FindBaseObject("chat", nullptr));
    const auto inventory = DynamicPointerCast<GUIGrid>(screen->FindBaseObject("inventory", nullptr));
    const auto table = DynamicPointerCast<GUIGrid>(screen->FindBaseObject("table", nullptr));
    ASSERT_TRUE(chat && inventory && table);
    chat->SetScrollOffset(0);
    for (int32_t i = 0; i < 3; ++i) {
      inventory->AddItem(MakeIntrusive<GUIGridItem>(nullptr, u"", i));
      table->AddItem(MakeIntrusive<GUIGridItem>(nullptr, u"", i));
    }
    table->Select(1);
    RunFrames(3);
    frame.SavePng("gui_lists");

    // The selected line 2 (row centre y −150) in the selector colour right of its text; line 0 on the
    // background.
    EXPECT_TRUE(IsNear(At(-200, -150), 0xC08000)) << At(-200, -150);
    EXPECT_TRUE(IsNear(At(-160, -190), 0x203040)) << At(-160, -190);
    int32_t ink = 0;
    for (int32_t y = -200; y < -180; ++y) {
      for (int32_t x = -350; x < -270; ++x) ink += IsInk(At(x, y)) ? 1 : 0;
    }
    EXPECT_GT(ink, 40);
    // The panel's frame lies around the list.
    EXPECT_FALSE(IsNear(At(-250, -205), 0x203040)) << At(-250, -205);
    EXPECT_FALSE(IsNear(At(-250, -205), 0x000000)) << At(-250, -205);
    // The bar's thumb at the top of its track, 110 px right of the list's centre.
    const Rgb thumb = At(-140, -175);
    EXPECT_FALSE(IsNear(thumb, 0x000000)) << thumb;
    EXPECT_FALSE(IsNear(thumb, 0x203040)) << thumb;
    const auto packed = static_cast<uint32_t>(thumb.r << 16 | thumb.g << 8 | thumb.b);
    EXPECT_FALSE(IsNear(At(-140, -120), packed)) << At(-140, -120);
    // Checkerboard cells, and the selector behind the selected cell of "table".
    EXPECT_TRUE(IsNear(At(133, -150), 0x800000)) << At(133, -150);
    EXPECT_TRUE(IsNear(At(199, -150), 0x000080)) << At(199, -150);
    EXPECT_TRUE(IsNear(At(265, -150), 0x800000)) << At(265, -150);
    EXPECT_TRUE(IsNear(At(136, 0), 0x800000)) << At(136, 0);
    EXPECT_TRUE(IsNear(At(200, 0), 0x808080)) << At(200, 0);
  }
  PopScreens();
  StopGui();
}

}  // namespace
}  // namespace qlx::test::gui_list_gl_test
