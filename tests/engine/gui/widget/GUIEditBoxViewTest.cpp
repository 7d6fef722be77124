/*
 * Checks what an edit box puts on the screen and how it reacts there: its component parts, line
 * nodes, caret, selection, focus and scroll bars. The tests change the box through its public
 * calls, then read positions, sizes and colours from the resulting nodes and components. Child
 * positions are relative to the centre of the box, so a 200 × 50 box spans -100 to 100 and -25 to
 * 25. The expected numbers rest on 8-px characters and 20-px lines. Change and focus events are
 * counted through callbacks into the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/engine/gui/widget/EditBoxFixture.h"

namespace qlx::test::gui_edit_box_view_test {
namespace {

// The rectangles of a selection node: x, y, width, height and colour.
struct Rect {
  // The position is relative to the selection node, which sits at the top-left corner of the box.
  float x, y, width, height;
  uint32_t colour;
  // The comparison is exact, floats included. That works because the expected values are whole
  // pixels.
  bool operator==(const Rect&) const = default;
};

// Returns an empty list when the box has no selection node. The cast relies on each child of that
// node being a scene node.
std::vector<Rect> SelectionRects(const ::qlx::GUIEditBox& box) {
  std::vector<Rect> rects;
  if (!box.GetSelectionNode()) return rects;
  for (const auto& child : box.GetSelectionNode()->ChildSnapshot()) {
    const auto* node = static_cast<const SceneNode*>(child.get());
    const VisualProperties& p = *node->GetVisualProperties();
    rects.push_back({node->GetPosition()->x, node->GetPosition()->y, p.width, p.height, p.color[0]});
  }
  // Each line has at most one rectangle, so sorting by y gives a fixed order, whatever order the
  // children were added in.
  std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) { return a.y < b.y; });
  return rects;
}

using GUIEditBox = GUIEditBoxSuite;

TEST_F(GUIEditBox, PartsAreNamedAfterTheBoxAndSizedByIt) {
  auto box = Box(R"(multiline="1" width="200" height="40" bgcolor="0x80102030")",
                 R"(<lefttop><x>0</x><y>0</y><z>0</z></lefttop>)");
  ASSERT_TRUE(box);
  for (const char* name : {"e_root", "e_bg", "e_layer", "e_cliproot", "e_lineroot"}) {
    EXPECT_TRUE(Find(name)) << name;
  }
  const IntrusivePtr<GUIComponent> root = box->GetRoot();
  EXPECT_EQ(root->GetName(), "e_root");
  EXPECT_EQ(root->GetParent(), Find("holder").get());
  // The left top corner is at 0, so the centre of a 200 × 40 box is at (100, 20).
  EXPECT_EQ(root->GetPosition(), Vector3f(100.0f, 20.0f, 0.0f));
  EXPECT_EQ(root->GetWidth(), 200);
  EXPECT_EQ(root->GetHeight(), 40);
  EXPECT_EQ(root->GetCursor(), 3);
  const VisualProperties& background = *box->GetBackground()->GetNode()->GetVisualProperties();
  EXPECT_EQ(background.width, 200.0f);
  EXPECT_EQ(background.height, 40.0f);
  EXPECT_EQ(background.color[0], 0x80102030u);
  EXPECT_EQ(box->GetBackground()->GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  box->GetClipRoot()->GetNode()->GetEffectiveClipRect(x1, y1, x2, y2, nullptr);
  // The clip rectangle is half the size in each direction around zero, even though the root sits
  // at (100, 20). It moves with the box and needs no update when the box is moved.
  EXPECT_EQ((std::vector<float>{x1, y1, x2, y2}), (std::vector<float>{-100.0f, -20.0f, 100.0f, 20.0f}));
  EXPECT_EQ(box->GetLineRoot()->GetParent(), box->GetClipRoot().get());
  EXPECT_EQ(box->GetLineRoot()->GetPosition(), Vector3f(0.0f, 0.0f, -0.5f));
  // The drag layer is far larger than the box and stays disabled until the box becomes active.
  // Otherwise it could take input meant for other parts of the screen.
  const IntrusivePtr<GUIComponent> layer = box->GetDragLayer();
  EXPECT_EQ(layer->GetPosition(), Vector3f(0.0f, 0.0f, -10000.0f));
  EXPECT_EQ(layer->GetNode()->GetLayer(), 100);
  EXPECT_EQ(layer->GetWidth(), 10000);
  EXPECT_FALSE(layer->IsEnabled());
}

TEST_F(GUIEditBox, ModeSetsTheRootCursor) {
  // Modes 1 and 2 share cursor 3, and mode 0 has cursor 0.
  for (const auto& [mode, cursor] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 3}, {2, 3}}) {
    auto box = Box("mode=\"" + std::to_string(mode) + "\"");
    EXPECT_EQ(box->GetRoot()->GetCursor(), cursor) << mode;
  }
}

TEST_F(GUIEditBox, PanelIsBuiltAroundTheBoxAndRebuiltOnResize) {
  auto box =
      Box(R"(multiline="1" width="100" height="60")", R"(<panel name="window" width="8" height="6"/>)");
  ASSERT_TRUE(box->GetPanelNode());
  EXPECT_EQ(box->GetPanelNode()->GetParentNode(), box->GetRoot()->GetNode().get());
  // The pointer keeps the old node in memory, so it can still be asked below whether it is alive.
  const IntrusivePtr<SceneNode> first = box->GetPanelNode();
  Vector2f min, max;
  first->GetBounds(min, max, true, false);
  // The panel adds its width and height once to those of the box: 100 + 8 and 60 + 6.
  EXPECT_EQ(max.x - min.x, 108.0f);
  EXPECT_EQ(max.y - min.y, 66.0f);
  box->SetSize(120.0f, 60.0f);
  // A new size replaces the node instead of stretching it, and the old one is destroyed. Code that
  // keeps the panel node across a resize would hold a dead one.
  ASSERT_NE(box->GetPanelNode(), first);
  EXPECT_FALSE(first->IsAlive());
  box->GetPanelNode()->GetBounds(min, max, true, false);
  EXPECT_EQ(max.x - min.x, 128.0f);
}

TEST_F(GUIEditBox, LayoutPlacesTheVisibleLinesAndOneCutLine) {
  auto box = RichBox();
  box->SetText(u"a\r\nbb\r\nccc\r\ndddd\r\neeeee");
  // SetText leaves the caret, and with it the view, at the end of the text, so the view has to be
  // moved to the top first.
  box->SetScrollLine(0);
  EXPECT_EQ(box->GetVisibleLineCount(), 2);
  EXPECT_EQ(box->GetLastScrollLine(), 3);
  const auto lines = LineNodes(*box);
  // Two lines fit, and a third is cut off by the lower edge. It gets a node too, because part of
  // it can be seen.
  ASSERT_EQ(lines.size(), 3u);
  // 20-px lines of a 16-px font in a 200 × 50 box: 2 px of the extra height above each line's glyphs.
  const float expectedY[] = {-23.0f, -3.0f, 17.0f};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(*lines[i]->GetPosition(), Vector3f(-100.0f, expectedY[i], -0.05f)) << i;
    // The nodes on screen are the ones the lines keep cached, not copies.
    EXPECT_EQ(lines[i], box->GetLines()[i]->GetCachedNode()) << i;
  }
  box->SetScrollLine(3);
  const auto scrolled = LineNodes(*box);
  ASSERT_EQ(scrolled.size(), 2u);
  EXPECT_EQ(scrolled[0], box->GetLines()[3]->GetCachedNode());
  // A line past the end is limited to the last useful one, 5 - 2 = 3.
  box->SetScrollLine(9);
  EXPECT_EQ(box->GetScrollLine(), 3);
}

TEST_F(GUIEditBox, AlignmentPlacesLinesLeftCentredOrRight) {
  auto box = RichBox();
  // Alignment 1 is left, 0 is centred and 2 is right. A line of 32 px starts at -100, at -16 or at
  // 100 - 32 = 68.
  box->SetText(u"#[*1]abcd\r\n#[*0]abcd\r\n#[*2]abcd");
  box->SetScrollLine(0);
  box->SetCaret({0, 0}, false);
  const auto lines = LineNodes(*box);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->GetPosition()->x, -100.0f);
  EXPECT_EQ(lines[1]->GetPosition()->x, -16.0f);
  EXPECT_EQ(lines[2]->GetPosition()->x, 68.0f);
}

TEST_F(GUIEditBox, LineRootMovesLeftByTheHorizontalOffset) {
  auto box = Box(R"(width="100")");
  box->SetText(u"abcdefghijklmnopqrst");
  EXPECT_EQ(box->GetHorizontalScroll(), 66.0f);
  // The lines themselves stay in place, and their common parent moves by the offset instead.
  EXPECT_EQ(box->GetLineRoot()->GetPosition(), Vector3f(-66.0f, 0.0f, -0.5f));
  // The caret at the end of the long line sits 6 px inside the visible width.
  const float caretX = box->GetCaretNode()->GetWorldPosition()->x - box->GetRoot()->GetWorldPosition().x;
  // The caret is at 20 × 8 = 160 px, less 66 of scrolling: 94 px from the left edge, or 44 from
  // the centre.
  EXPECT_EQ(caretX, 50.0f - 6.0f);
  box->SetCaret({0, 0}, false);
  EXPECT_EQ(box->GetLineRoot()->GetPosition(), Vector3f(0.0f, 0.0f, -0.5f));
}

TEST_F(GUIEditBox, CaretIsAThinBarInTheCaretColourOfTheMode) {
  struct Case {
    int32_t mode;
    bool shown;
    uint32_t colour;
  };
  // Mode 2 takes the first caret colour, mode 1 the second, and mode 0 has no caret at all.
  const Case cases[] = {{2, true, 0xFF00FF00u}, {1, true, 0xFF0000FFu}, {0, false, 0u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto box =
        RichBox(R"(caretcolor="0xFF00FF00" caretcolor2="0xFF0000FF" mode=")" + std::to_string(c.mode) + "\"");
    box->SetText(u"ab\r\ncde\r\nf");
    box->SetScrollLine(0);
    box->SetCaret({2, 1}, false);
    ASSERT_EQ(static_cast<bool>(box->GetCaretNode()), c.shown);
    if (!c.shown) continue;
    const SceneNode& caret = *box->GetCaretNode();
    EXPECT_EQ(caret.GetParentNode(), box->GetLineRoot()->GetNode().get());
    EXPECT_EQ(*caret.GetPosition(), Vector3f(16.0f - 100.0f, 20.0f - 25.0f, -1.0f));
    EXPECT_EQ(caret.GetVisualProperties()->width, 1.0f);
    EXPECT_EQ(caret.GetVisualProperties()->height, 18.0f);
    // Only the colour is compared. The alpha belongs to the blinking and depends on focus and
    // time.
    EXPECT_EQ(caret.GetVisualProperties()->color[0] & 0x00FFFFFFu, c.colour & 0x00FFFFFFu);
  }
}

TEST_F(GUIEditBox, CaretBlinksOnlyWithTheFocusWhileTheApplicationIsActive) {
  auto box = RichBox();
  box->SetText(u"abc");
  ASSERT_TRUE(box->SetFocus(true));
  box->SetCaret({1, 0}, false);
  const int64_t start = Now();
  // Times are given from the start of the test, and the clock is moved by the difference. The
  // checks must therefore run in rising order, each continuing from the state left by the one
  // before.
  const auto alphaAt = [&](int64_t at) {
    AdvanceTime(start + at - Now());
    box->Update();
    return box->GetCaretNode()->GetAlpha();
  };
  struct Step {
    int64_t at;
    int32_t alpha;
  };
  // The caret is shown up to 500 ms into a period and hidden after that. The update at 1001 starts
  // the next period, so that one is measured from 1001 and hides the caret at 1502, not at 1501.
  const Step steps[] = {{0, 255}, {500, 255}, {501, 0}, {1000, 0}, {1001, 255}, {1501, 255}, {1502, 0}};
  for (const Step& s : steps) EXPECT_EQ(alphaAt(s.at), s.alpha) << s.at;
  box->SetCaret({2, 0}, false);  // a move at +1502 restarts the period
  EXPECT_EQ(alphaAt(1600), 255);
  EXPECT_EQ(alphaAt(2002), 255);
  EXPECT_EQ(alphaAt(2003), 0);
  // The move starts a new period at 2003, so the caret would be visible at 2004. The inactive
  // application alone hides it.
  box->SetCaret({1, 0}, false);
  Core::Instance().SetActive(false);
  EXPECT_EQ(alphaAt(2004), 0);
  Core::Instance().SetActive(true);
  // Shown again from the next period on.
  EXPECT_EQ(alphaAt(2005), 0);
  // This is 1001 ms after the move at 2003, the first moment of a new period. Becoming active
  // again does not by itself bring the caret back earlier.
  EXPECT_EQ(alphaAt(3004), 255);
  box->SetFocus(false);
  EXPECT_EQ(alphaAt(3005), 0);
}

TEST_F(GUIEditBox, SelectionIsOneRectanglePerVisibleLineFadedWithoutFocus) {
  auto box = RichBox(R"(selcolor="0x990000FF")");
  box->SetText(u"abcd\r\nef\r\nghi");
  box->SetFocus(true);
  // The first line is marked from 8 px to its end at 32 px, plus 2 px, which gives a width of 26.
  box->SetSelection({1, 0}, {2, 1});
  EXPECT_EQ(*box->GetSelectionNode()->GetPosition(), Vector3f(-100.0f, -25.0f, -0.01f));
  // To the end of the first line (2 px past it), then the second line up to column 2 (its end too).
  EXPECT_EQ(SelectionRects(*box), (std::vector<Rect>{{8.0f, 0.0f, 26.0f, 20.0f, 0x990000FFu},
                                                     {0.0f, 20.0f, 18.0f, 20.0f, 0x990000FFu}}));
  box->SetSelection({1, 1}, {3, 2});
  box->SetScrollLine(0);
  // The third line is the cut one below the box: it is drawn as well.
  EXPECT_EQ(SelectionRects(*box), (std::vector<Rect>{{8.0f, 20.0f, 10.0f, 20.0f, 0x990000FFu},
                                                     {0.0f, 40.0f, 26.0f, 20.0f, 0x990000FFu}}));
  box->SetSelection({0, 0}, {1, 0});
  box->SetFocus(false);
  // Without focus the alpha drops from 0x99 to 0x30 and the colour stays. The width is exactly 8,
  // because the selection ends inside the line and so lacks the extra 2 px.
  EXPECT_EQ(SelectionRects(*box), (std::vector<Rect>{{0.0f, 0.0f, 8.0f, 20.0f, 0x300000FFu}}));
  box->SetCaret({0, 0}, false);
  // An empty selection has no node at all, so code that reads it must check for null.
  EXPECT_FALSE(box->GetSelectionNode());
}

TEST_F(GUIEditBox, ReadOnlyBoxesDrawNoSelection) {
  auto box = RichBox(R"(mode="0")");
  box->SetText(u"abcd");
  box->SelectAll();
  // The selection itself still exists and can be used, for example to export text. Mode 0 only
  // leaves out the drawing.
  EXPECT_TRUE(box->HasSelection());
  EXPECT_FALSE(box->GetSelectionNode());
}

TEST_F(GUIEditBox, SetScrollLineReportsAChange) {
  auto box = RichBox();
  box->SetText(u"a\r\nb\r\nc\r\nd");
  // The handler is set after the text, so that filling the box is not counted.
  box->SetHandler(::qlx::GUIEditBox::kEventChange, &CountChange);
  EXPECT_TRUE(box->IsScrolledToEnd());
  box->SetScrollLine(0);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(box->IsScrolledToEnd());
  // Setting the line that is already on top reports nothing. This matters to a handler that sets
  // the scroll position itself, which could otherwise call itself without end.
  box->SetScrollLine(0);
  EXPECT_EQ(changes, 1);
  box->ScrollToEnd();
  EXPECT_EQ(box->GetScrollLine(), 2);
  EXPECT_EQ(changes, 2);
}

TEST_F(GUIEditBox, FocusGoesToOneBoxOfTheScreenAndReportsEachChange) {
  LoadFile("/-gui/test/edit.xml");
  ASSERT_TRUE(loaded);
  // Looks a box up by name on the loaded screen. The result is null when the object is not an edit
  // box.
  const auto box = [this](const char* name) {
    return DynamicPointerCast<::qlx::GUIEditBox>(screen->GetBaseObject(name));
  };
  EXPECT_TRUE(box("input")->HasFocus());
  box("input")->SetHandler(::qlx::GUIEditBox::kEventFocus, &CountFocus);
  box("next")->SetHandler(::qlx::GUIEditBox::kEventFocus, &CountFocus);
  EXPECT_TRUE(box("next")->SetFocus(true));
  EXPECT_FALSE(box("input")->HasFocus());
  EXPECT_TRUE(box("next")->HasFocus());
  // One event comes from the box that lost the focus and one from the box that gained it.
  EXPECT_EQ(focusChanges, 2);
  // The call goes to a box that does not have the focus, yet it takes it from the one that does.
  // The count rises by one, for that box alone.
  box("input")->SetFocus(false);  // clears every box
  EXPECT_FALSE(box("next")->HasFocus());
  EXPECT_EQ(focusChanges, 3);
  // A read-only box never takes it; a forwarding box does.
  auto readOnly = box("corner");
  // Mode 0 refuses the focus, so the call below has no effect on this box.
  readOnly->SetMode(0);
  readOnly->SetFocus(true);
  EXPECT_FALSE(readOnly->HasFocus());
  box("forward")->SetFocus(true);
  EXPECT_TRUE(box("forward")->HasFocus());
}

TEST_F(GUIEditBox, HidingOrDisablingTheBoxClearsItsFocusAtOnce) {
  // Both ways of taking the box out of use must end its focus at once, without waiting for an
  // update. Hiding ends the active state as well.
  for (const bool hide : {true, false}) {
    auto box = Box(R"(hasfocus="1")");
    ASSERT_TRUE(box->HasFocus());
    box->SetActive(true);
    if (hide) {
      box->SetVisible(false);
      EXPECT_FALSE(box->IsVisible());
      EXPECT_FALSE(box->IsActive());
    } else {
      box->SetEnabled(false);
      EXPECT_FALSE(box->GetRoot()->IsEnabled());
    }
    EXPECT_FALSE(box->HasFocus()) << hide;
    EXPECT_FALSE(box->CanTakeFocus()) << hide;
  }
}

TEST_F(GUIEditBox, LayoutFlagsFromEnableOnAreAppliedToTheBuiltBox) {
  // The request for focus loses against the other two flags, since a hidden or disabled box cannot
  // take it.
  auto box = Box(R"(enable="0" visible="0" hasfocus="1")");
  EXPECT_FALSE(box->GetRoot()->IsEnabled());
  EXPECT_FALSE(box->GetRoot()->IsVisible());
  EXPECT_FALSE(box->HasFocus());
}

TEST_F(GUIEditBox, DragLayerFollowsTheActiveFlag) {
  auto box = Box("");
  box->SetActive(true);
  EXPECT_TRUE(box->GetDragLayer()->IsEnabled());
  box->SetActive(false);
  EXPECT_FALSE(box->GetDragLayer()->IsEnabled());
}

TEST_F(GUIEditBox, DetachDropsTheFocusAndLeavesTheScreen) {
  auto box = Box(R"(hasfocus="1")");
  ASSERT_TRUE(box->HasFocus());
  // Detaching has to release the focus too, or the screen would go on treating a removed box as
  // the focused one.
  box->Detach();
  EXPECT_FALSE(box->HasFocus());
  EXPECT_FALSE(Find("e_root"));
  EXPECT_FALSE(screen->FindBaseObject("e", nullptr));
}

TEST_F(GUIEditBox, TextChildMarkupBecomesAnIconAndLinksUnderTheFlags) {
  LoadFile("/-gui/test/edit.xml");
  ASSERT_TRUE(loaded);
  auto log = DynamicPointerCast<::qlx::GUIEditBox>(screen->GetBaseObject("log"));
  EXPECT_EQ(Describe(*log), "log red [coin] <:test|x> <:_x|y>");
  // Index 4 is the "r" of "red", behind the four characters of "log " with its space.
  EXPECT_EQ(Colours(*log)[4], 0xFFFF0000u);
  auto hinted = DynamicPointerCast<::qlx::GUIEditBox>(screen->GetBaseObject("hinted"));
  // The hint is passed on to the root component with its text key already resolved.
  EXPECT_EQ(hinted->GetRoot()->GetHint(), u"OK");
}

TEST_F(GUIEditBox, ScrollBarsExistOnlyInMultiLineBoxesAndAsWanted) {
  struct Case {
    const char* attributes;
    bool vertical;
    bool horizontal;
  };
  // A multi-line box has both bars unless an attribute turns one off. A single-line box has none,
  // even when both are asked for.
  const Case cases[] = {
      {R"(multiline="1")", true, true},
      {R"(multiline="1" scrollbar_v="0")", false, true},
      {R"(multiline="1" scrollbar_h="0")", true, false},
      {R"(scrollbar_v="1" scrollbar_h="1")", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto box = Box(std::string(c.attributes) + R"( width="200" height="50")");
    EXPECT_EQ(static_cast<bool>(box->GetVerticalScrollBar()), c.vertical);
    EXPECT_EQ(static_cast<bool>(box->GetHorizontalScrollBar()), c.horizontal);
    if (c.vertical) {
      EXPECT_EQ(box->GetVerticalScrollBar()->GetName(), "e_scrollbar_v");
      // The user value tells the bars apart: 0 for the vertical one and 1 for the horizontal one.
      EXPECT_EQ(box->GetVerticalScrollBar()->GetUserValue(), 0);
      EXPECT_EQ(box->GetVerticalScrollBar()->GetOwner(), box->GetRoot().get());
      // A bar exists from the start but stays hidden while there is nothing to scroll.
      EXPECT_FALSE(box->GetVerticalScrollBar()->IsVisible());
    }
    if (c.horizontal) {
      EXPECT_EQ(box->GetHorizontalScrollBar()->GetName(), "e_scrollbar_h");
      EXPECT_EQ(box->GetHorizontalScrollBar()->GetUserValue(), 1);
      EXPECT_FALSE(box->GetHorizontalScrollBar()->IsVisible());
    }
  }
}

TEST_F(GUIEditBox, VerticalBarFollowsTheLines) {
  auto box = RichBox();
  box->SetText(u"0\r\n1\r\n2\r\n3\r\n4");
  // The box keeps the same bar when its text changes, so this reference stays usable through the
  // calls below.
  const GUIScrollBar& bar = *box->GetVerticalScrollBar();
  const float arrow = bar.GetArrowWidth();
  ASSERT_GT(arrow, 0.0f);
  EXPECT_TRUE(bar.IsVisible());
  // The bar stands to the right of the box: half of each width, plus a gap of 2 px.
  EXPECT_EQ(bar.GetPosition(), Vector3f((arrow + 200.0f) / 2.0f + 2.0f, 0.0f, -1.0f));
  // One page is the two lines that fit, the range is the last useful first line, 5 - 2 = 3, and
  // the thumb covers 2 of 5 lines.
  EXPECT_EQ(bar.GetStep(), 2);
  EXPECT_EQ(bar.GetArrowStep(), 1);
  EXPECT_EQ(bar.GetRange(), 3);
  EXPECT_EQ(bar.GetSize(), 50.0f);
  EXPECT_FLOAT_EQ(bar.GetThumbRatio(), 0.4f);
  EXPECT_EQ(bar.GetValue(), 3);
  box->SetScrollLine(1);
  EXPECT_EQ(bar.GetValue(), 1);
  box->SetText(u"0\r\n1");
  // Two lines fit completely, so the bar is hidden, and its value must return to 0 with the view.
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_EQ(bar.GetValue(), 0);
}

TEST_F(GUIEditBox, ThumbRatioIsPassedOnOnlyWhenItChangesByMoreThanOneHundredth) {
  auto box = RichBox();
  std::u16string text = u"x";
  for (int32_t i = 1; i < 100; ++i) text += u"\r\nx";
  box->SetText(text);
  const GUIScrollBar& bar = *box->GetVerticalScrollBar();
  EXPECT_FLOAT_EQ(bar.GetThumbRatio(), 0.02f);
  box->AppendLine(u"y", true);  // 2 / 101
  // The new ratio is about 0.0198. It differs from 0.02 by far less than a hundredth, so the bar
  // keeps the old one.
  EXPECT_FLOAT_EQ(bar.GetThumbRatio(), 0.02f);
  box->SetText(u"0\r\n1\r\n2\r\n3");  // 2 / 4
  EXPECT_FLOAT_EQ(bar.GetThumbRatio(), 0.5f);
}

TEST_F(GUIEditBox, HorizontalBarShowsTheExcessWidthBelowTheBox) {
  auto box = RichBox();
  box->SetText(u"abcdefghijklmnopqrstuvwxyzabcd");  // 240 px + 6 past the 200-px box
  const GUIScrollBar& bar = *box->GetHorizontalScrollBar();
  EXPECT_TRUE(bar.IsVisible());
  // The range is in pixels, not lines: 240 + 6 - 200 = 46. One page is the width of the box.
  EXPECT_EQ(bar.GetRange(), 46);
  EXPECT_EQ(bar.GetStep(), 200);
  EXPECT_EQ(bar.GetPosition(), Vector3f(0.0f, (bar.GetArrowWidth() + 50.0f) / 2.0f + 2.0f, -1.0f));
  // The caret is at the end of the line, so the view is scrolled all the way to the right.
  EXPECT_EQ(bar.GetValue(), 46);
  box->SetCaret({0, 0}, false);
  EXPECT_EQ(bar.GetValue(), 0);
  box->SetText(u"ab");
  EXPECT_FALSE(bar.IsVisible());
}

TEST_F(GUIEditBox, BarValuesScrollTheBox) {
  auto box = RichBox();
  box->SetText(u"abcdefghijklmnopqrstuvwxyzabcd\r\n1\r\n2\r\n3");
  // The value is set on the bar first, and the handler is then called directly. It gets nothing
  // but the bar, and has to find the box and the direction from it.
  box->GetVerticalScrollBar()->SetValue(1, false);
  ::qlx::GUIEditBox::OnScrollBar(box->GetVerticalScrollBar());
  EXPECT_EQ(box->GetScrollLine(), 1);
  box->GetHorizontalScrollBar()->SetValue(20, false);
  ::qlx::GUIEditBox::OnScrollBar(box->GetHorizontalScrollBar());
  EXPECT_EQ(box->GetHorizontalScroll(), 20.0f);
  EXPECT_EQ(box->GetLineRoot()->GetPosition(), Vector3f(-20.0f, 0.0f, -0.5f));
}

TEST_F(GUIEditBox, ScrollToEndLeavesTheViewWhileTheThumbIsDragged) {
  auto box = RichBox();
  box->SetText(u"0\r\n1\r\n2\r\n3\r\n4");
  box->SetScrollLine(0);
  // An active bar stands for a thumb that is being held. Text arriving at that time must not pull
  // the view away from the user.
  box->GetVerticalScrollBar()->SetActive(true);
  box->ScrollToEnd();
  EXPECT_EQ(box->GetScrollLine(), 0);
  box->GetVerticalScrollBar()->SetActive(false);
  box->ScrollToEnd();
  EXPECT_EQ(box->GetScrollLine(), 3);
}

TEST_F(GUIEditBox, WheelScrollsOneLinePerTurn) {
  auto box = RichBox();
  Show();
  box->SetText(u"0\r\n1\r\n2\r\n3\r\n4\r\n5");
  box->SetScrollLine(2);
  // The pointer is at the centre of the box. A positive turn moves the view up by one line and a
  // negative one moves it down.
  script->Run(::qlx::test::Frame(0, 0).Wheel(1));
  EXPECT_EQ(box->GetScrollLine(), 1);
  script->Run(::qlx::test::Frame(0, 0).Wheel(-1));
  script->Run(::qlx::test::Frame(0, 0).Wheel(-1));
  EXPECT_EQ(box->GetScrollLine(), 3);
}

TEST_F(GUIEditBox, DetachDetachesBothBars) {
  auto box = RichBox();
  // The bars are objects of the screen in their own right, so they must be there before the test
  // can show that detaching the box removes them too.
  ASSERT_TRUE(screen->FindBaseObject("e_scrollbar_v", nullptr));
  box->Detach();
  EXPECT_FALSE(screen->FindBaseObject("e_scrollbar_v", nullptr));
  EXPECT_FALSE(screen->FindBaseObject("e_scrollbar_h", nullptr));
}

}  // namespace
}  // namespace qlx::test::gui_edit_box_view_test
