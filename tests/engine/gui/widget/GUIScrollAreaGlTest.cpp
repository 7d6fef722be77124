#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/window/QlxEngine.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/GUIScrollArea.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::gui_scroll_area_gl_test {
namespace {

// The slider's caps are orange, its body blue; the arrow's mark is light grey.
bool IsCap(const Rgb& c) { return c.r > 200 && c.g > 110 && c.g < 190 && c.b < 70; }
bool IsBody(const Rgb& c) { return c.r < 100 && c.g < 130 && c.b > 160; }
bool IsMark(const Rgb& c) { return c.r > 180 && c.g > 180 && c.b > 180; }
bool IsRed(const Rgb& c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool IsGreen(const Rgb& c) { return c.g > 200 && c.r < 60 && c.b < 60; }

// The sample scroll screen on the real scene graph; the last of five frames is read back before the swap.
class GUIScrollAreaGl : public testing::Test {
 protected:
  // The pixel at scene coordinates (the window's middle is 0, 0).
  Rgb At(int32_t x, int32_t y) const { return frame.At(frame.width / 2 + x, frame.height / 2 + y); }

  CapturedFrame frame;
};

TEST_F(GUIScrollAreaGl, BarsAndAClippedAreaDraw) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig("1024", "768", "0");
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  ASSERT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
  GUIScrollBar::Register();
  GUIScrollArea::Register();
  {
    auto screen = MakeIntrusive<GUIScreen>();
    ASSERT_TRUE(screen->Load("/-gui/test/scroll.xml"));
    auto vertical = DynamicPointerCast<GUIScrollBar>(screen->FindBaseObject("vbar", nullptr));
    auto horizontal = DynamicPointerCast<GUIScrollBar>(screen->FindBaseObject("hbar", nullptr));
    auto area = DynamicPointerCast<GUIScrollArea>(screen->FindBaseObject("area", nullptr));
    ASSERT_TRUE(vertical && horizontal && area);
    vertical->SetValue(5, false);
    area->UpdateContentSize(0, 0, 0, 0, true);
    ASSERT_EQ(area->GetContentHeight(), 400);
    area->ScrollVertical(1000);
    ASSERT_EQ(area->GetVerticalScroll(), 200);
    screen->SetStarted(true);
    screen->GetRoot()->UpdateVisibility(true);
    std::vector<CapturedFrame> frames = FrameRunner().Run(5);
    ASSERT_EQ(frames.size(), 5u);
    frame = std::move(frames.back());
    frame.SavePng("scroll");
  }
  // The vertical bar at (-400, 0): at value 5 of 10 the 42-pixel slider is centred in the track, its body
  // in the middle and its caps 15 to 21 pixels away.
  EXPECT_TRUE(IsBody(At(-400, 0))) << At(-400, 0);
  EXPECT_TRUE(IsCap(At(-400, -18))) << At(-400, -18);
  EXPECT_TRUE(IsCap(At(-400, 18))) << At(-400, 18);
  EXPECT_FALSE(IsCap(At(-400, -26))) << At(-400, -26);
  EXPECT_FALSE(IsCap(At(-400, 26))) << At(-400, 26);
  // The arrows (16 × 16 at y -92 and 92): the upper one's mark is wide 11 rows below its top edge and narrow
  // 4 rows below it; the lower one is flipped, so there the mark is wide 4 rows below its top edge.
  EXPECT_TRUE(IsMark(At(-404, -89))) << At(-404, -89);
  EXPECT_FALSE(IsMark(At(-404, -96))) << At(-404, -96);
  EXPECT_TRUE(IsMark(At(-404, 88))) << At(-404, 88);
  EXPECT_FALSE(IsMark(At(-404, 95))) << At(-404, 95);
  // The horizontal bar at (-200, 250) lies along x: its 12-pixel slider is 16 pixels tall and 12 wide.
  EXPECT_TRUE(IsCap(At(-203, 250))) << At(-203, 250);
  EXPECT_TRUE(IsCap(At(-197, 250))) << At(-197, 250);
  EXPECT_TRUE(IsCap(At(-203, 256))) << At(-203, 256);
  EXPECT_FALSE(IsCap(At(-209, 250))) << At(-209, 250);
  EXPECT_FALSE(IsCap(At(-191, 250))) << At(-191, 250);
  // The area's view is x 0..300, y -150..50; scrolled to the bottom, the red strip at the content's bottom
  // shows 20 pixels above the view's lower edge, cut at the view's right edge.
  EXPECT_TRUE(IsRed(At(150, 20))) << At(150, 20);
  EXPECT_TRUE(IsRed(At(290, 20))) << At(290, 20);
  EXPECT_FALSE(IsRed(At(330, 20))) << At(330, 20);
  EXPECT_FALSE(IsRed(At(450, 20))) << At(450, 20);
  // The green strip at the content's top lies above the view and is clipped away.
  for (int32_t y : {-330, -320, -310}) EXPECT_FALSE(IsGreen(At(150, y))) << y << At(150, y);
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::gui_scroll_area_gl_test
