#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/tasks/Core.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/gui/GuiFrames.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::gui_grid_gl_test {
namespace {

constexpr uint32_t kRowColour = 0xFFFF00FF;

// A row picture: a magenta quad of 120 × 12.
IntrusivePtr<GUIGridItem> MagentaRow(int32_t tag) {
  auto node = MakeIntrusive<SceneNode>();
  VisualProperties looks(120.0f, 12.0f, -1.0f, -1.0f);
  looks.SetColor(kRowColour);
  node->SetVisualProperties(looks);
  return MakeIntrusive<GUIGridItem>(node, u"", tag);
}

// The sample lists screen on the real scene graph; its list-mode grid "rows" (200 × 100 at −250, 100).
class GUIGridGl : public testing::Test {
 protected:
  void RunFrames(int32_t count) { RunGuiFrames(runner, count, frame); }
  // Magenta pixels inside the grid's area.
  int32_t RowPixels() const {
    int32_t count = 0;
    for (int32_t y = 50; y < 150; ++y) {
      for (int32_t x = -350; x < -150; ++x) {
        count += IsNear(frame.At(frame.width / 2 + x, frame.height / 2 + y), 0xFF00FF, 8) ? 1 : 0;
      }
    }
    return count;
  }

  FrameRunner runner;
  CapturedFrame frame;
};

// Rows added while the grid is hidden stay hidden with it, and appear when it is shown.
TEST_F(GUIGridGl, RowsAddedToAHiddenGridAreNotDrawnUntilItIsShown) {
  QLX_REQUIRE_DISPLAY();
  std::shared_ptr<FakeClock> clock = InstallFakeClock();
  clock->SetFrequency(1000);
  clock->SetTicksStep(1);
  WriteGraphConfig("800", "600", "0");
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  graph.GetEngine()->SetFocusHandlers([] {}, [] {});
  Core::Instance().SetActive(true);
  InputResumeTime::ResetForTest();
  ASSERT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
  Font::Load(0, "/sample/font/block8x16.xml");
  Font::Load(1, "/sample/font/block8x16.xml");
  std::shared_ptr<FakeInput> input = InstallFakeInput();
  input->mouse = Vector2f(790.0f, 590.0f);
  {
    GUIManager& manager = GUIManager::Instance();
    auto screen = MakeIntrusive<GUIScreen>();
    ASSERT_TRUE(screen->Load("/-gui/test/lists.xml"));
    manager.PushScreen(screen, 0, true);
    const auto rows = DynamicPointerCast<GUIGrid>(screen->FindBaseObject("rows", nullptr));
    ASSERT_TRUE(rows);
    RunFrames(2);
    rows->SetVisible(false);
    RunFrames(1);
    rows->BeginUpdate();
    for (int32_t i = 0; i < 4; ++i) rows->AddItem(MagentaRow(i));
    rows->EndUpdate();
    rows->Select(1);
    RunFrames(2);
    frame.SavePng("gui_grid_hidden");
    EXPECT_EQ(RowPixels(), 0);

    rows->SetVisible(true);
    RunFrames(2);
    frame.SavePng("gui_grid_shown");
    // Four rows of 120 × 12 less what the row separators and the selection take.
    EXPECT_GT(RowPixels(), 3 * 120 * 10);
    manager.PopAllScreens();
    RunFrames(1);
  }
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::gui_grid_gl_test
