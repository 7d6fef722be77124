#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/support/Display.h"
#include "tests/support/gui/GuiGlFixture.h"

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

// The sample lists screen on the real scene graph at 800 × 600; its list-mode grid "rows" (200 × 100 at −250,
// 100).
class GUIGridGl : public GuiGlFixture {
 protected:
  // Magenta pixels inside the grid's area.
  int32_t RowPixels() const { return Count(-350, 50, 200, 100, 0xFF00FF); }
};

// Rows added while the grid is hidden stay hidden with it, and appear when it is shown.
TEST_F(GUIGridGl, RowsAddedToAHiddenGridAreNotDrawnUntilItIsShown) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui({.width = "800", .height = "600", .mouse = Vector2f(790.0f, 590.0f)}));
  {
    const IntrusivePtr<GUIScreen> screen = PushLayout("/-gui/test/lists.xml");
    ASSERT_TRUE(screen);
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
  }
  PopScreens();
  StopGui();
}

// The mark lies on its cell's ground, seen through the cell's translucent colour, and on no other cell.
TEST_F(GUIGridGl, TheMarkShowsOnItsCellAlone) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui({.width = "800", .height = "600", .mouse = Vector2f(790.0f, 590.0f)}));
  {
    const IntrusivePtr<GUIScreen> screen = PushLayout("/-gui/test/lists.xml");
    ASSERT_TRUE(screen);
    // Three cells of 64 × 64 centred on x = 136, 200 and 264, y = 0, red and blue over a black ground.
    const auto table = DynamicPointerCast<GUIGrid>(screen->FindBaseObject("table", nullptr));
    ASSERT_TRUE(table);
    const auto greenIn = [this](int32_t left) {
      return CountWhere(left + 6, -26, 52, 52, [](const Rgb& c) { return c.g > 90; });
    };
    table->MarkCell(1, 0xFF00FF00u);
    RunFrames(2);
    frame.SavePng("gui_grid_mark");
    EXPECT_EQ(greenIn(104), 0);
    EXPECT_EQ(greenIn(168), 52 * 52);
    EXPECT_EQ(greenIn(232), 0);

    table->MarkCell(-1, 0);
    RunFrames(2);
    EXPECT_EQ(greenIn(168), 0);
  }
  PopScreens();
  StopGui();
}

}  // namespace
}  // namespace qlx::test::gui_grid_gl_test
