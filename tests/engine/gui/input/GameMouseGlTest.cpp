#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/window/QlxEngine.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/FakeInput.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::game_mouse_gl_test {
namespace {

// The picture's red mark, tinted by cursor 1 (0xFFFFE080): red stays, green and blue fall.
bool IsCursorMark(const Rgb& c) { return c.r >= 200 && c.g <= 45 && c.b <= 30; }
bool IsPanelMark(const Rgb& c) { return c.r >= 240 && c.g <= 15 && c.b <= 15; }
bool IsText(const Rgb& c) { return c.r >= 200 && c.g >= 200 && c.b >= 200; }

// The sample repository's cursor and hint over its "window" panel (the marked one) on the real scene graph;
// the last of three frames is read back before the swap.
class GameMouseGl : public testing::Test {
 protected:
  // The pixel at scene coordinates (the window's middle is 0, 0).
  Rgb At(int32_t x, int32_t y) const { return frame.At(frame.width / 2 + x, frame.height / 2 + y); }

  CapturedFrame frame;
};

TEST_F(GameMouseGl, CursorHintAndPanelDraw) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig("800", "600");
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  const int32_t halfWidth = static_cast<int32_t>(ReferenceSize::Width()) / 2;
  const int32_t halfHeight = static_cast<int32_t>(ReferenceSize::Height()) / 2;
  std::shared_ptr<FakeInput> input = InstallFakeInput();
  // 20 pixels in from the bottom-right corner.
  input->mouse = {ReferenceSize::Width() - 20.0f, ReferenceSize::Height() - 20.0f};
  {
    auto mouse = MakeIntrusive<GameMouse>();
    GUIStyleManager::Instance().SetGameMouse(mouse);
    ASSERT_TRUE(GUIStyleManager::Instance().Load("/-gui/_repository.xml", false));
    // The window panel with the marked corner in place of the plain one.
    GUIStyleManager::Instance().ParseElement(
        SceneRepository::Instance().GetXML("/-gui/test/panels_marked.xml", false), false);
    IntrusivePtr<GUIPanel> window = SceneRepository::Instance().FindPanel("window");
    ASSERT_TRUE(window);
    auto panel = window->CreateNode(400.0f, 240.0f, 0xFF4080C0u, 0xFFFFFF00u, {}, {}, {});
    ASSERT_TRUE(panel);
    graph.Register(panel.get(), true, true);

    mouse->SetCursor(1);
    mouse->Update();
    mouse->SetHint(u"Hello #{coin} world", 0);
    ASSERT_TRUE(mouse->GetHintNode());
    std::vector<CapturedFrame> frames = FrameRunner().Run(3);
    ASSERT_EQ(frames.size(), 3u);
    frame = std::move(frames.back());
    frame.SavePng("gamemouse");

    // The cursor's mark: the picture's pixels (8..9, 15..16) from the hot spot at the pointer.
    const int32_t px = halfWidth - 20, py = halfHeight - 20;
    for (int32_t dy = 15; dy < 17; ++dy) {
      for (int32_t dx = 8; dx < 10; ++dx)
        EXPECT_TRUE(IsCursorMark(At(px + dx, py + dy))) << At(px + dx, py + dy);
    }
    EXPECT_FALSE(IsCursorMark(At(px - 3, py + 15))) << "left of the arrow";

    // The hint's frame lies inside the window, and its text draws there.
    Vector2f min, max;
    mouse->GetHintNode()->GetBounds(min, max, true, false);
    const Vector3f at = *mouse->GetHintNode()->GetWorldPosition();
    const int32_t left = static_cast<int32_t>(at.x + min.x), right = static_cast<int32_t>(at.x + max.x);
    const int32_t top = static_cast<int32_t>(at.y + min.y), bottom = static_cast<int32_t>(at.y + max.y);
    EXPECT_GE(left, -halfWidth);
    EXPECT_LE(right, halfWidth);
    EXPECT_GE(top, -halfHeight);
    EXPECT_LE(bottom, halfHeight);
    EXPECT_LT(right - left, 2 * halfWidth);
    int32_t text = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) text += IsText(At(x, y)) ? 1 : 0;
    }
    EXPECT_GT(text, 10) << "the hint's text";
    EXPECT_LT(bottom, py) << "the hint jumped above the pointer";

    // The window panel's corner mark, 5 to 8 pixels in from its top-left corner.
    for (int32_t u = 5; u < 9; ++u)
      EXPECT_TRUE(IsPanelMark(At(-200 + u, -120 + 5))) << u << At(-200 + u, -115);

    graph.Unregister(panel.get(), true, true, false);
    GUIStyleManager::Instance().SetGameMouse(nullptr);
  }

  GameMouse::HideSystemCursor(true);
  EXPECT_TRUE(GameMouse::IsSystemCursorHidden());
  GameMouse::HideSystemCursor(false);
  EXPECT_FALSE(GameMouse::IsSystemCursorHidden());
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::game_mouse_gl_test
