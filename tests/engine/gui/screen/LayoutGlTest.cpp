#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/window/QlxEngine.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::layout_gl_test {
namespace {

bool IsMark(const Rgb& c) { return c.r >= 240 && c.g <= 15 && c.b <= 15; }
bool IsInk(const Rgb& c) { return c.r <= 60 && c.g <= 60 && c.b <= 60; }

// The basic layout on the real scene graph; the last of five frames is read back before the swap.
class LayoutGl : public testing::Test {
 protected:
  // The pixel at scene coordinates (the window's middle is 0, 0).
  Rgb At(int32_t x, int32_t y) const { return frame.At(frame.width / 2 + x, frame.height / 2 + y); }
  // Pixels of ink in the rectangle [x0, x1] × [y0, y1].
  int32_t InkIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    int32_t ink = 0;
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x) ink += IsInk(At(x, y)) ? 1 : 0;
    }
    return ink;
  }

  CapturedFrame frame;
};

TEST_F(LayoutGl, TheBasicScreenDraws) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig();
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  ASSERT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
  // The window panel with the marked corner in place of the plain one.
  GUIStyleManager::Instance().ParseElement(
      SceneRepository::Instance().GetXML("/-gui/test/panels_marked.xml", false), false);
  ASSERT_TRUE(LocaleManager::Instance().SwitchLanguage(0));
  {
    auto screen = MakeIntrusive<GUIScreen>();
    ASSERT_TRUE(screen->Load("/-gui/test/basic.xml"));
    screen->SetStarted(true);
    screen->GetRoot()->UpdateVisibility(true);
    std::vector<CapturedFrame> frames = FrameRunner().Run(5);
    ASSERT_EQ(frames.size(), 5u);
    frame = std::move(frames.back());
    frame.SavePng("layout_basic");
  }
  // The window panel's corner mark, 5 to 8 pixels in from its top-left corner.
  for (int32_t u = 5; u < 9; ++u) EXPECT_TRUE(IsMark(At(-200 + u, -120 + 5))) << u << At(-200 + u, -115);
  // The caption of the OK button in its middle, the wrapped label's second line below its middle.
  EXPECT_GT(InkIn(-20, 52, 20, 68), 10);
  EXPECT_GT(InkIn(-100, -28, 100, -14), 10);
  // The layered quad lies over the frame where both are.
  EXPECT_TRUE(IsNear(At(170, 110), 0xFF0000)) << At(170, 110);
  // The hidden square does not draw.
  EXPECT_FALSE(IsNear(At(150, -60), 0x00FF00)) << At(150, -60);
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::layout_gl_test
