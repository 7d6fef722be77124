/*
 * Checks a scrolling text list without looking at pixels: how many rows it builds and where, which
 * lines they show, and how selection, scrolling, the scroll bar and the mouse change that. Stored
 * lines and row components are separate: a short set of rows is captioned from the lines, starting
 * at the first visible one. The pixel scroll offset ties them together, since offset / line height
 * gives that line and the remainder shifts the rows. Tests build a list from layout attributes or
 * push the sample screen, drive it by direct calls or scripted mouse frames, then read back its
 * state or the recorded handler calls.
 */
#include "engine/gui/widget/GUIList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/FontTable.h"
#include "tests/engine/gui/widget/ListGridFixture.h"

namespace qlx::test::gui_list_test {
namespace {

// A list handler receives the list and an index but no event code, so each recorded event needs
// its own function, which passes the code to Recorder as a template argument. TakeCalls then
// returns pairs of event code and index.
class GUIListTest : public ListGridFixture {
 protected:
  static void RecordChange(const IntrusivePtr<qlx::GUIList>& list, int32_t index) {
    Recorder<kEventChange>(list, index);
  }
  static void RecordClick(const IntrusivePtr<qlx::GUIList>& list, int32_t index) {
    Recorder<kEventClick>(list, index);
  }

  // The lines' texts that the rows show, top row first.
  static std::vector<std::u16string> Captions(const qlx::GUIList& list) {
    // Reads the rows and not the stored lines, so the result has one entry per row, with an empty
    // text for a row that has no line.
    std::vector<std::u16string> captions;
    for (const auto& row : list.GetRows()) captions.push_back(row->GetCaption());
    return captions;
  }
};

using GUIList = GUIListTest;

// The handler is a plain function without captured state, so its count lives at file scope and the
// test must reset it before use.
int32_t ownerRemovals = 0;
// Takes the list's owner component out of the tree; nothing else holds it, so it goes at once.
void RemoveTheOwner(const IntrusivePtr<qlx::GUIList>& list, int32_t) {
  ++ownerRemovals;
  GUIComponent* owner = list->GetOwner();
  // The temporary pointer keeps the owner alive until RemoveChild has returned; its end drops the
  // last reference. Keeping the owner in a named IntrusivePtr would delay the destruction to the
  // end of the function.
  owner->GetParent()->RemoveChild(IntrusivePtr<GUIComponent>(owner));
}

// The suite name is the alias of the fixture, which is why the widget itself is written
// qlx::GUIList throughout. The row count is floor(height / line height + 0.5) + 1: 95 / 20 gives 5
// + 1 = 6, and 100 / 17 gives 6 + 1 = 7. The extra row fills the gap at the bottom when the rows
// are shifted up by part of a line. The first row's centre is half a line below the top edge, so
// -47.5 + 10 = -37.5 lands on -38, and y grows downwards.
TEST_F(GUIList, RowsFitTheHeightAndSitOneLineApart) {
  const struct {
    const char* attributes;
    float lineHeight;
    size_t rows;
    float x;
    int32_t centreX;
    std::vector<float> ys;
  } cases[] = {
      {R"(width="200" height="95" lineheight="20")", 20.0f, 6, 0.0f, 0, {-38, -18, 2, 22, 42, 62}},
      {R"(width="200" height="100" lineheight="20" align="left")",
       20.0f,
       6,
       -100.0f,
       100,
       {-40, -20, 0, 20, 40, 60}},
      {R"(width="200" height="100" lineheight="20" align="right")",
       20.0f,
       6,
       100.0f,
       -100,
       {-40, -20, 0, 20, 40, 60}},
      // The block font's "W" is 16 high: lines of 17.
      {R"(width="200" height="100")", 17.0f, 7, 0.0f, 0, {-42, -25, -8, 9, 26, 43, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const auto list = List(c.attributes);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetLineHeight(), c.lineHeight);
    ASSERT_EQ(list->GetRows().size(), c.rows);
    for (size_t i = 0; i < c.rows; ++i) {
      const GUIComponent& row = *list->GetRows()[i];
      EXPECT_EQ(row.GetName(), "w_line" + std::to_string(i));
      // The tag is the row's place from the top, not the index of the line it shows at the moment.
      EXPECT_EQ(row.GetTag(), static_cast<int64_t>(i));
      EXPECT_EQ(row.GetType(), 2);
      EXPECT_EQ(row.GetPosition().x, c.x);
      EXPECT_EQ(row.GetPosition().y, c.ys[i]);
      EXPECT_EQ(row.GetPosition().z, -0.5f);
      // An aligned row is placed at the list's edge, and its centre offset has the opposite sign,
      // so position plus offset is 0 in each case and the row's area stays centred on the list.
      EXPECT_EQ(row.GetCenterX(), c.centreX);
    }
  }
}

TEST_F(GUIList, LayoutBuildsItsComponentsAndLocalisesItsItems) {
  const auto pushed = Push(kLists);
  const auto chat = On<qlx::GUIList>(pushed, "chat");
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->GetKind(), 5);
  EXPECT_EQ(chat->GetWidth(), 200.0f);
  EXPECT_EQ(chat->GetHeight(), 100.0f);
  EXPECT_EQ(chat->GetFontSlot(), 1);
  EXPECT_EQ(chat->GetAlignment(), 1);
  EXPECT_EQ(chat->GetBackgroundColor(), 0xFF203040u);
  EXPECT_EQ(chat->GetSelectorColor(), 0xFFC08000u);
  EXPECT_TRUE(chat->IsSelectable());
  EXPECT_EQ(chat->GetSelectedIndex(), 2);
  ASSERT_EQ(chat->GetLineCount(), 12);
  EXPECT_EQ(chat->GetLineText(0), u"First line");
  EXPECT_EQ(chat->GetLineText(1), u"two");
  EXPECT_EQ(chat->GetLineText(7), u"First line");
  EXPECT_EQ(chat->GetRoot()->GetName(), "chat_root");
  // The list hangs below "chatholder", so taking that component out of the tree takes the list
  // with it, which the last test relies on.
  EXPECT_EQ(chat->GetRoot()->GetParent(), In(pushed, "chatholder").get());
  EXPECT_EQ(chat->GetRoot()->GetPosition(), Vector3f(-250.0f, -150.0f, 0.0f));
  EXPECT_EQ(chat->GetClipRoot()->GetName(), "chat_cliproot");
  EXPECT_EQ(chat->GetLineRoot()->GetName(), "chat_lineroot");
  EXPECT_EQ(chat->GetSelector()->GetName(), "chat_selector");
  ASSERT_TRUE(chat->GetPanelNode());
  // The items were added with the view kept at the end.
  EXPECT_EQ(chat->GetScrollOffset(), 140);
  EXPECT_EQ(chat->GetFirstVisibleLine(), 7);
  EXPECT_EQ(Captions(*chat),
            (std::vector<std::u16string>{u"First line", u"nine", u"ten", u"eleven", u"twelve", u""}));
}

// With both corners given, size and centre come from them and the position (100, 100) is ignored.
// With one corner, the size attributes hold and the centre is half the size away from it: -20 + 50
// = 30 from the left top, 20 - 50 = -30 from the right bottom.
TEST_F(GUIList, CornersReplaceSizeAndPosition) {
  const struct {
    const char* children;
    Vector3f centre;
    float width;
    float height;
  } cases[] = {
      {"<position><x>100</x><y>100</y></position><lefttop><x>-50</x><y>-20</y></lefttop>"
       "<rightbottom><x>50</x><y>20</y></rightbottom>",
       Vector3f(0.0f, 0.0f, 0.0f), 100.0f, 40.0f},
      {"<lefttop><x>-50</x><y>-20</y></lefttop>", Vector3f(0.0f, 30.0f, 0.0f), 100.0f, 100.0f},
      {"<rightbottom><x>50</x><y>20</y></rightbottom>", Vector3f(0.0f, -30.0f, 0.0f), 100.0f, 100.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.children);
    const auto list = List(R"(width="100" height="100" lineheight="20")", c.children);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetRoot()->GetPosition(), c.centre);
    EXPECT_EQ(list->GetWidth(), c.width);
    EXPECT_EQ(list->GetHeight(), c.height);
  }
  const auto pushed = Push(kLists);
  const auto corners = On<qlx::GUIList>(pushed, "corners");
  ASSERT_TRUE(corners);
  EXPECT_EQ(corners->GetRoot()->GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(corners->GetWidth(), 100.0f);
  EXPECT_EQ(corners->GetHeight(), 40.0f);
  // Lines of 17: floor(40 / 17 + 0.5) + 1 rows.
  EXPECT_EQ(corners->GetRows().size(), 3u);
}

TEST_F(GUIList, InvalidIndexesSelectNothingAndReadEmpty) {
  const struct {
    const char* attributes;
    int32_t selected;
  } cases[] = {
      {R"(cursorindex="")", -1},
      {R"(cursorindex="99")", -1},
      {R"(cursorindex="-1")", -1},
      {R"(cursorindex="1")", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const auto list = List(c.attributes, "<item>a</item><item>b</item><item>c</item>");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetSelectedIndex(), c.selected);
  }
  const auto list = List("", "<item>a</item><item>b</item>");
  list->Select(1);
  list->Select(99);
  EXPECT_EQ(list->GetSelectedIndex(), -1);
  EXPECT_EQ(list->GetLineText(-1), u"");
  EXPECT_EQ(list->GetLineText(2), u"");
  // Setting a line that does not exist is ignored and does not grow the list: the count of 5 below
  // is the two items plus the three insertions.
  list->SetLineText(5, u"x");
  list->SetLineText(1, u"B");
  EXPECT_EQ(list->GetLineText(1), u"B");
  // Insertion clamps its index, unlike selection: -4 inserts at the front and 99 appends. The
  // lines end as front, second, a, B, back.
  list->InsertLine(-4, u"front");
  list->InsertLine(1, u"second");
  list->InsertLine(99, u"back");
  EXPECT_EQ(list->GetLineText(0), u"front");
  EXPECT_EQ(list->GetLineText(1), u"second");
  EXPECT_EQ(list->GetLineText(4), u"back");
  EXPECT_EQ(list->GetLineCount(), 5);
}

// A shadow colour of 0 turns the shadow off as type -1, even when a type is given, while a colour
// without a type gets type 0. The selected row drops the list's own style for type 0 in opaque
// black.
TEST_F(GUIList, SelectedRowShowsTheBlackShadowAndTheSelector) {
  const struct {
    const char* attributes;
    int32_t type;
    uint32_t colour;
  } cases[] = {
      {R"(textshadowcolor="0xFF102030")", 0, 0xFF102030u},
      {R"(textshadowcolor="0xFF102030" textshadowtype="3")", 3, 0xFF102030u},
      {R"(textshadowcolor="0" textshadowtype="3")", -1, 0u},
      {R"(textshadowcolor="0")", -1, 0u},
      {"", -1, 0u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const auto list = List(std::string(R"(height="100" lineheight="20" )") + c.attributes,
                           "<item>a</item><item>b</item><item>c</item>");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetTextShadowType(), c.type);
    list->Select(1);
    const auto& rows = list->GetRows();
    EXPECT_EQ(rows[0]->GetCaptionStyle().shadowType, c.type);
    EXPECT_EQ(rows[0]->GetCaptionStyle().shadowColor, c.colour);
    EXPECT_EQ(rows[1]->GetCaptionStyle().shadowType, 0);
    EXPECT_EQ(rows[1]->GetCaptionStyle().shadowColor, 0xFF000000u);
    EXPECT_TRUE(list->GetSelector()->IsVisible());
    // Row 1 of a list 100 high is centred on -40 + 20 = -20, and the selector takes the same y.
    // Its z differs by 0.01 from the rows' -0.5, so the two do not share a depth.
    EXPECT_EQ(list->GetSelector()->GetPosition().y, -20.0f);
    EXPECT_FLOAT_EQ(list->GetSelector()->GetPosition().z, -0.49f);
    list->Select(-1);
    EXPECT_FALSE(list->GetSelector()->IsVisible());
  }
}

TEST_F(GUIList, ChangeCallbackGetsTheFirstVisibleLineAfterEachLayout) {
  const auto list = List(R"(height="100" lineheight="20")");
  for (int32_t i = 0; i < 12; ++i) list->AddLine(u"line " + Utf8ToWide(std::to_string(i)));
  // Set only after the list is filled, so the layouts caused by adding lines are not recorded.
  list->SetHandler(kEventChange, &RecordChange);
  list->SetScrollOffset(45);
  list->Select(4);
  list->SetScrollOffset(1000);
  list->BeginUpdate();
  list->SetScrollOffset(0);
  list->EndUpdate();
  LinkManager::Instance().emit(LinkManager::kAllLinks);
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, 2}, {11, 2}, {11, 7}, {11, 0}, {11, 0}}));
  EXPECT_EQ(list->GetLineRoot()->GetPosition().y, 0.0f);
  list->SetScrollOffset(45);
  EXPECT_EQ(list->GetLineRoot()->GetPosition().y, -5.0f);
  EXPECT_EQ(Captions(*list)[0], u"line 2");
}

TEST_F(GUIList, HitAreasFollowTheSelectableFlag) {
  const auto list = List(R"(width="200" height="100" lineheight="20")", "<item>a</item>");
  // A scroll bar alone also gives the list hit areas, so it has to go before the flag can be seen
  // to matter.
  list->CreateScrollBar(false);
  list->UpdateLayout();
  for (const auto& row : list->GetRows()) {
    EXPECT_EQ(row->GetWidth(), 0);
    EXPECT_EQ(row->GetHeight(), 0);
  }
  EXPECT_EQ(list->GetRoot()->GetWidth(), 0);
  list->SetSelectable(true);
  for (const auto& row : list->GetRows()) {
    EXPECT_EQ(row->GetWidth(), 200);
    // A row's hit area is one less than the line height, 20 - 1.
    EXPECT_EQ(row->GetHeight(), 19);
  }
  EXPECT_EQ(list->GetRoot()->GetWidth(), 200);
  EXPECT_EQ(list->GetRoot()->GetHeight(), 100);
}

TEST_F(GUIList, DraggingWithTheButtonHeldMovesTheSelectionInASelectableListOnly) {
  const auto pushed = Push(kLists);
  const auto chat = On<qlx::GUIList>(pushed, "chat");
  const auto corners = On<qlx::GUIList>(pushed, "corners");
  ASSERT_TRUE(chat && corners);
  chat->SetScrollOffset(0);
  chat->SetHandler(kEventClick, &RecordClick);
  for (const char16_t* text : {u"a", u"b", u"c"}) corners->AddLine(text);
  script->Idle(2);
  // Chat rows are 20 high from y = -200; row 1 is centred on y = -170, row 3 on -130.
  script->Run({Frame(-250, -170), Frame(-250, -170, true), Frame(-250, -150, true), Frame(-250, -130, true)});
  // The selection follows the held button from row 1 over row 2 to row 3.
  EXPECT_EQ(chat->GetSelectedIndex(), 3);
  script->Run(Frame(-250, -130));
  // Drops whatever the drag recorded, so that the next check sees only the press and release on
  // row 3.
  TakeCalls();
  script->Run({Frame(-250, -130, true), Frame(-250, -130)});
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{1, 3}}));
  // Corners rows lie at y -12, 5 and 22 around the screen centre.
  script->Run({Frame(0, -12), Frame(0, -12, true), Frame(0, 5, true), Frame(0, 5)});
  // This list is not selectable, so the same press and drag over its rows leaves nothing selected.
  EXPECT_EQ(corners->GetSelectedIndex(), -1);
}

TEST_F(GUIList, MissingFontsFallBackToSlotZeroThenSixteenPixels) {
  const auto list = List(R"(font="7")", "<item>a</item>");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetLineHeight(), 17.0f);
  EXPECT_EQ(Logged("GUIList::CreateElements: no font in slot 7"), 1u);
  EXPECT_EQ(list->GetRows()[0]->GetCaptionStyle().fontSlot, 0);
  // The table is a shared singleton, so this comes after the slot fallback has been checked; a
  // list built from here on finds no font at all.
  FontTable::Instance().Clear();
  const auto bare = List("", "<item>a</item>");
  ASSERT_TRUE(bare);
  // Without a font the line height is 16, not the 16 + 1 that the block font gives.
  EXPECT_EQ(bare->GetLineHeight(), 16.0f);
  EXPECT_EQ(bare->GetLineText(0), u"a");
}

// Each unusable value falls back on its own: a width that is not a number becomes 100, and a
// negative line height is replaced by the font's 17. The height is finite and is kept, but would
// need about 59 million rows, so the count stops at 512 with one log entry.
TEST_F(GUIList, BadLayoutValuesGiveABoundedUsableList) {
  const auto list = List(R"(width="nan" height="1e9" lineheight="-5" font="-3" align="7" bgcolor="red" )"
                         R"(selectorcolor="0xZZ" textshadowcolor="blue" cursorindex="x")",
                         "<item>a</item><item>b</item>");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetWidth(), 100.0f);
  EXPECT_EQ(list->GetHeight(), 1.0e9f);
  EXPECT_EQ(list->GetLineHeight(), 17.0f);
  EXPECT_EQ(list->GetRows().size(), 512u);
  EXPECT_EQ(Logged("GUIList::SetSize: too many rows: "), 1u);
  EXPECT_EQ(list->GetBackgroundColor(), 0u);
  EXPECT_EQ(list->GetTextShadowType(), -1);
  EXPECT_EQ(list->GetSelectedIndex(), 0);
  list->AddLine(u"c");
  list->Select(2);
  EXPECT_EQ(list->GetSelectedIndex(), 2);
  EXPECT_EQ(list->GetRows()[2]->GetCaption(), u"c");
}

// In pixels the range is the hidden height, 240 - 100 = 140, with a page of 100 and an arrow step
// of one line. By line the numbers fit 12 lines less 6 rows, the extra row included, so the range
// is 6 and the ratio 6 / 12. Five lines of 20 fill the height of 100 exactly, which is no
// overflow, so the bar is hidden.
TEST_F(GUIList, ScrollBarShowsTheOverflowBesideTheList) {
  const struct {
    const char* attributes;
    int32_t lines;
    bool shown;
    int32_t range;
    int32_t pageStep;
    int32_t arrowStep;
    float ratio;
  } cases[] = {
      {R"(width="200" height="100" lineheight="20")", 12, true, 140, 100, 20, 100.0f / 240.0f},
      {R"(width="200" height="100" lineheight="20" scrollbyline="1")", 12, true, 6, 1, 1, 0.5f},
      {R"(width="200" height="100" lineheight="20")", 5, false, 0, 0, 0, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const auto list = List(c.attributes);
    ASSERT_TRUE(list);
    for (int32_t i = 0; i < c.lines; ++i) list->AddLine(u"line");
    const auto& bar = list->GetScrollBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetName(), "w_scrollbar");
    EXPECT_EQ(bar->IsVisible(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(bar->GetRange(), c.range);
    // The view followed the end while the lines were added, so the bar's value equals its range.
    EXPECT_EQ(bar->GetValue(), c.range);
    EXPECT_EQ(bar->GetStep(), c.pageStep);
    EXPECT_EQ(bar->GetArrowStep(), c.arrowStep);
    EXPECT_FLOAT_EQ(bar->GetThumbRatio(), c.ratio);
    EXPECT_EQ(bar->GetSize(), 100.0f);
    // Arrows of 16: x = (16 + 200) / 2 + 2.
    EXPECT_EQ(bar->GetPosition(), Vector3f(110.0f, 0.0f, -1.0f));
  }
}

TEST_F(GUIList, ThumbRatioChangesOnlyByMoreThanAHundredth) {
  const auto list = List(R"(width="200" height="100" lineheight="20")");
  for (int32_t i = 0; i < 100; ++i) list->AddLine(u"line");
  const auto& bar = list->GetScrollBar();
  // 100 / 1780 (89 lines) was the last ratio more than 0.01 away from the one before.
  EXPECT_FLOAT_EQ(bar->GetThumbRatio(), 100.0f / 1780.0f);
  // 100 / 2020 is about 0.0495 and the ratio in use about 0.0562, so the difference stays below
  // 0.01 and the thumb keeps its size. At this line height it would change next at 109 lines.
  list->AddLine(u"one more");
  EXPECT_FLOAT_EQ(list->GetThumbRatio(), 100.0f / 1780.0f);
  EXPECT_FLOAT_EQ(bar->GetThumbRatio(), 100.0f / 1780.0f);
  list->Clear();
  for (int32_t i = 0; i < 12; ++i) list->AddLine(u"line");
  // In a short list each added line changes the ratio by far more than 0.01, here from 100 / 220
  // to 100 / 240, so the thumb ends on the exact value.
  EXPECT_FLOAT_EQ(bar->GetThumbRatio(), 100.0f / 240.0f);
}

TEST_F(GUIList, AddLineFollowsTheEndUntilTheViewIsScrolledAway) {
  const auto list = List(R"(width="200" height="100" lineheight="20")");
  // From lines that fit to lines that do not, the view stays at the end.
  for (int32_t i = 0; i < 12; ++i) list->AddLine(u"line");
  EXPECT_EQ(list->GetScrollOffset(), 140);
  EXPECT_EQ(list->GetFirstVisibleLine(), 7);
  list->AddLine(u"last");
  EXPECT_EQ(list->GetScrollOffset(), 160);
  EXPECT_EQ(list->GetRows()[4]->GetCaption(), u"last");
  list->SetScrollOffset(40);
  // The view was at 40 and not at the end, 160, so a new line must not move it away from what is
  // being read.
  list->AddLine(u"unseen");
  EXPECT_EQ(list->GetScrollOffset(), 40);
  // An active bar blocks ScrollToEnd; once it is inactive the same call goes to 14 * 20 - 100 =
  // 180.
  list->GetScrollBar()->SetActive(true);
  list->ScrollToEnd();
  EXPECT_EQ(list->GetScrollOffset(), 40);
  list->GetScrollBar()->SetActive(false);
  list->ScrollToEnd();
  EXPECT_EQ(list->GetScrollOffset(), 180);
  list->ScrollToLine(3);
  EXPECT_EQ(list->GetScrollOffset(), 60);
}

TEST_F(GUIList, WheelScrollsByTheLineHeightOrByALine) {
  const auto list = List(R"(width="200" height="100" lineheight="20")");
  for (int32_t i = 0; i < 12; ++i) list->AddLine(u"line");
  list->SetScrollOffset(130);
  GUIComponent& root = *list->GetRoot();
  root.HandleEvent(kEventWheelFront, 0, 0);
  EXPECT_EQ(list->GetScrollOffset(), 110);
  root.HandleEvent(kEventWheelBack, 0, 0);
  EXPECT_EQ(list->GetScrollOffset(), 130);
  list->SetScrollByLine(true);
  root.HandleEvent(kEventWheelFront, 0, 0);
  EXPECT_EQ(list->GetScrollOffset(), 100);
  root.HandleEvent(kEventWheelBack, 0, 0);
  EXPECT_EQ(list->GetScrollOffset(), 120);
  list->GetScrollBar()->SetValue(2, false);
  // The handler receives only the bar and has to reach its list from there. The bar counts lines
  // in this mode, so value 2 becomes offset 40.
  qlx::GUIList::OnScrollBarChanged(list->GetScrollBar());
  EXPECT_EQ(list->GetScrollOffset(), 40);
}

TEST_F(GUIList, HitAreasNeedTheSelectableFlagOrTheScrollBar) {
  const auto list = List(R"(width="200" height="100" lineheight="20")", "<item>a</item>");
  // The list is not selectable here; the scroll bar alone gives the root and the rows their areas,
  // which lets the wheel reach the list.
  EXPECT_EQ(list->GetRoot()->GetWidth(), 200);
  EXPECT_EQ(list->GetRoot()->GetHeight(), 100);
  EXPECT_EQ(list->GetRows()[0]->GetWidth(), 200);
  EXPECT_EQ(list->GetRows()[0]->GetHeight(), 19);
  list->CreateScrollBar(false);
  list->UpdateLayout();
  EXPECT_FALSE(list->HasScrollBar());
  EXPECT_EQ(list->GetRoot()->GetWidth(), 0);
  EXPECT_EQ(list->GetRoot()->GetHeight(), 0);
  for (const auto& row : list->GetRows()) {
    EXPECT_EQ(row->GetWidth(), 0);
    EXPECT_EQ(row->GetHeight(), 0);
  }
}

// Items from the layout are localised, but text added by code is not: a line that looks like a
// text key must be stored and shown unchanged.
TEST_F(GUIList, RowsShowOutsideTextAsItIs) {
  const auto pushed = Push(kLists);
  const auto chat = On<qlx::GUIList>(pushed, "chat");
  ASSERT_TRUE(chat);
  chat->Clear();
  chat->AddLine(u"$hierarchy.msg.noonetoreply");
  chat->AddLine(u"two");
  // A relayout captions the rows again from the stored lines.
  chat->SetScrollOffset(0);
  chat->Select(1);
  EXPECT_EQ(chat->GetLineText(0), u"$hierarchy.msg.noonetoreply");
  EXPECT_EQ(Captions(*chat),
            (std::vector<std::u16string>{u"$hierarchy.msg.noonetoreply", u"two", u"", u"", u"", u""}));
}

TEST_F(GUIList, ACallbackThatRemovesTheListsOwnerEndsTheEvent) {
  const auto pushed = Push(kLists);
  {
    // This pointer must be gone before the press, hence the inner scope. Held any longer, it would
    // keep the list alive through its own removal and the test would no longer cover a list
    // destroyed inside its callback.
    const auto chat = On<qlx::GUIList>(pushed, "chat");
    ASSERT_TRUE(chat);
    chat->SetScrollOffset(0);
    chat->SetHandler(kEventMouseLeftPressed, &RemoveTheOwner);
  }
  ownerRemovals = 0;
  script->Idle(2);
  // Row 1 of the chat list is centred on y = -170; the press runs the callback with the button down.
  script->Run({Frame(-250, -170), Frame(-250, -170, true), Frame(-250, -170)});
  // The release in the last frame comes after the list has gone and must not run the callback a
  // second time.
  EXPECT_EQ(ownerRemovals, 1);
  EXPECT_FALSE(In(pushed, "chatholder"));
  EXPECT_FALSE(On<qlx::GUIList>(pushed, "chat"));
}

}  // namespace
}  // namespace qlx::test::gui_list_test
