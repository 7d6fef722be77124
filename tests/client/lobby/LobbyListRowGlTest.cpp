#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/lobby/LobbyListRow.h"
#include "client/lobby/LobbyListRowData.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/widget/GUIGrid.h"
#include "tests/support/Display.h"
#include "tests/support/gui/GuiGlFixture.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::lobby_list_row_gl_test {
namespace {

constexpr uint32_t kGlyph = 0xFFFFFF;  // the rows' text
constexpr uint32_t kDots = 0xC8C8C8;   // the separator's dots

bool IsGlyph(const Rgb& c) { return IsNear(c, kGlyph, 8); }

// A lobby list of 400 × 68 (four rows of 17) in the middle of a 640 × 480 window: rows 0..3 span y −34..−17,
// −17..0, 0..17 and 17..34, x −200..200. Two waiting games and, behind the separator, a started one.
class LobbyListRowGl : public GuiGlFixture {
 protected:
  void FillList(GUIScreen& screen) {
    const IntrusivePtr<GUIComponent>& root = screen.GetRoot();
    ASSERT_TRUE(root);
    grid_ = MakeIntrusive<GUIGrid>(*root, 1, 4, 400.0f, 17.0f);
    grid_->SetColor(0);
    grid_->SetCellSpacing(0, 0);
    grid_->SetPosition(0.0f, 0.0f, -1.0f);
    std::vector<LobbyListRowData> rows(3);
    rows[0].text = u"AAAA";
    rows[1].text = u"BBBB";
    rows[2].text = u"CCCC";
    rows[2].separator = true;
    // The game list's line: as wide as the list and 15 px left of the text.
    FillLobbyGrid(*grid_, rows, {420.0f, 195.0f}, -1);
  }

  IntrusivePtr<GUIGrid> grid_;
};

// Each row's text starts at its cell's left edge and stays inside the cell; the separator runs along the
// top of the started game's row, across the list, and through no text.
TEST_F(LobbyListRowGl, TextLiesInItsRowAndTheSeparatorBetweenTheRows) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui({.width = "640", .height = "480", .mouse = Vector2f(630.0f, 470.0f)}));
  {
    const IntrusivePtr<GUIScreen> screen = PushLayout("/-gui/test/lookclean.xml");
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(FillList(*screen));
    Draw("lobby_list_rows");

    struct Row {
      int32_t top;
      const char* text;
    };
    for (const Row& row : {Row{-34, "AAAA"}, Row{-17, "BBBB"}, Row{0, "CCCC"}}) {
      SCOPED_TRACE(row.text);
      // Four glyphs of 8 px from 5 px inside the left edge: text in x −195..−163, none right of it.
      EXPECT_GT(CountWhere(-195, row.top, 32, 17, IsGlyph), 4 * 8 * 4) << "no text at the row's left";
      EXPECT_EQ(CountWhere(-160, row.top, 360, 17, IsGlyph), 0) << "text right of the row's start";
    }
    // No glyph of a row spills into the next one's first pixel row.
    EXPECT_EQ(CountWhere(-200, -17, 400, 1, IsGlyph) + CountWhere(-200, 0, 400, 1, IsGlyph), 0);

    // The separator: dots on the boundary at y = 0 (the last pixel row of "BBBB" or the first of "CCCC")
    // across the whole list, none inside either row's text band.
    const int32_t onBoundary = Count(-200, -1, 400, 2, kDots);
    EXPECT_GE(onBoundary, 150) << "no separator between the waiting and the started games";
    EXPECT_GT(Count(-200, -1, 100, 2, kDots), 30) << "the separator misses the list's left part";
    EXPECT_EQ(Count(-200, -16, 400, 15, kDots), 0) << "dots in the row above the separator";
    EXPECT_EQ(Count(-200, 1, 400, 15, kDots), 0) << "dots through the started game's row";
  }
  PopScreens();
  StopGui();
}

}  // namespace
}  // namespace qlx::test::lobby_list_row_gl_test
