/*
 * Builds tab strips from small XML layouts, drives them through their public calls and through
 * synthetic click, wheel and mouse events, and compares slot positions, button visibility,
 * callbacks and sounds with hand-computed numbers. Make and Letters load a strip and hand it to a
 * test; Part, ShownSlots and Shows then read back what it laid out. Callbacks go to one static
 * log, which Watch connects and TakeCalls reads and empties, so a test has to connect the strip
 * before the action it checks. Two tests bypass the strip and inspect the nodes that its style
 * builds.
 */
#include "engine/gui/widget/GUITab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/style/GUITabStyle.h"
#include "engine/gui/widget/GUITabItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/engine/gui/widget/WidgetFixture.h"

namespace qlx::test::gui_tab_test {
namespace {

using Strip = IntrusivePtr<qlx::GUITab>;
using Call = std::pair<int32_t, int32_t>;

// The handlers are plain functions without captures, so they need a log with static lifetime. It
// outlives a single test, which is why SetUp empties it.
std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

// A handler receives only the strip and an index, not the event number. Making the number a
// template argument gives each event its own function, so the log can tell them apart.
template <int32_t E>
void RecordCall(const IntrusivePtr<qlx::GUITab>& strip, int32_t index) {
  // ASSERT_TRUE returns from this function alone. A null strip therefore fails the test and also
  // leaves no entry in the log.
  ASSERT_TRUE(strip);
  Calls().emplace_back(E, index);
}

// The exchange leaves an empty log behind, so each check sees just the calls made since the
// previous one. A bare TakeCalls() in a test discards the calls of a preparatory step.
std::vector<Call> TakeCalls() { return std::exchange(Calls(), {}); }

// tabs_test: frame inset 4, caption bound 3, pen lead 6, caption offset 13, thickness 20; a one-letter
// caption of the block font is 8 wide, so such a tab advances 21.
class GUITab : public WidgetFixture {
 protected:
  // Resets the process-wide state that these tests touch, the input resume time and the call log,
  // so that no test depends on the one before it.
  void SetUp() override {
    WidgetFixture::SetUp();
    // Inside this namespace the plain name GUITab means the fixture, which hides the widget class.
    // The widget has to be written qlx::GUITab throughout.
    qlx::GUITab::Register();
    InputResumeTime::ResetForTest();
    Calls().clear();
  }

  // A strip named "t" from a "tabsheets" element with the attributes and children.
  Strip Make(std::string_view attributes, std::string_view children = "") {
    // The attributes and children are pasted in unescaped, so callers must pass well-formed XML
    // text.
    LoadWidget(std::string(R"(<tabsheets name="t" )") + std::string(attributes) + ">" +
               std::string(children) + "</tabsheets>");
    // A failed load and an object that is not a tab strip both give null, so callers assert the
    // result before using it.
    if (!loaded) return nullptr;
    return DynamicPointerCast<qlx::GUITab>(screen->FindBaseObject("t", nullptr));
  }
  // A top strip of the test style of the given length with items of the given captions.
  Strip Letters(float length, int32_t count, std::string_view more = "") {
    std::string items;
    // The letter wraps after Z, so each caption stays one character and each tab keeps the same 21
    // advance however many are asked for. The 27th tab is called A again.
    for (int32_t i = 0; i < count; ++i)
      items += "<item caption=\"" + std::string(1, static_cast<char>('A' + i % 26)) + "\"/>";
    // The length is cut to a whole number before it goes into the attribute, so a fraction passed
    // here would be lost.
    return Make(R"(style="tabs_test" width=")" + std::to_string(static_cast<int32_t>(length)) + "\" " +
                    std::string(more),
                items);
  }
  // Connects the four callbacks the tests tell apart: 11 for a change of the strip, 21 for a click
  // on a close button, 22 for a press when automatic switching is off, and 23 for a switch of the
  // selected tab. Anything that happened before this call goes unrecorded.
  static void Watch(qlx::GUITab& strip) {
    strip.SetHandler(11, &RecordCall<11>);
    strip.SetHandler(21, &RecordCall<21>);
    strip.SetHandler(22, &RecordCall<22>);
    strip.SetHandler(23, &RecordCall<23>);
  }
  // Takes a slot number, not an item index. The two agree only while the strip is not scrolled and
  // no earlier item is hidden, which holds in the tests that use it to reach a particular item.
  static IntrusivePtr<GUIComponent> Part(const qlx::GUITab& strip, int32_t slot, const std::string& name) {
    return strip.GetSlot(slot)->FindComponent(name, false);
  }
  // The x of the shown slots, in slot order.
  static std::vector<float> ShownSlots(const qlx::GUITab& strip) {
    std::vector<float> xs;
    // Walks all the slots instead of stopping at the first hidden one, so a stray visible slot
    // further on would show up as an extra position.
    for (int32_t s = 0; s < qlx::GUITab::kSlotCount; ++s) {
      if (strip.GetSlot(s)->IsVisible()) xs.push_back(strip.GetSlot(s)->GetPosition().x);
    }
    return xs;
  }
  static bool Shows(const qlx::GUITab& strip, int32_t button) {
    return strip.GetScrollButton(button)->IsVisible();
  }
  // The colour of the left piece (at -3) of a frame node.
  static uint32_t LeftColour(const HierarchyNode& frame) {
    // The middle piece also starts at -3, as the part node test shows, so whichever of the two
    // comes first among the children supplies the colour. The comparison is exact, which works
    // because the position is a whole number.
    for (const auto& piece : Children(frame)) {
      if (piece->GetPosition()->x == -3.0f) return piece->GetVisualProperties()->color[0];
    }
    // Zero differs from each colour the tests expect, so a frame without such a piece fails the
    // comparison.
    return 0;
  }
  IntrusivePtr<GUITabStyle> TestStyle() const { return GUIStyleManager::Instance().GetTabStyle("tabs_test"); }
};

// One strip is built per orientation. A bottom strip is a top strip mirrored by a y scale of -1,
// while the side strips are turned a quarter circle and have the width and height of their scroll
// buttons swapped, from 14 by 16 to 16 by 14.
TEST_F(GUITab, CreationBuildsThirtySlotsAndTheScrollButtons) {
  struct Case {
    const char* orientation;
    float rotation;
    float scaleY;
    int32_t buttonWidth;
    int32_t buttonHeight;
    int32_t closeWidth;
  };
  const Case cases[] = {
      {"top", 0.0f, 1.0f, 14, 16, 12},
      {"bottom", 0.0f, -1.0f, 14, 16, 12},
      {"left", -1.5707964f, 1.0f, 16, 14, 10},
      {"right", 1.5707964f, 1.0f, 16, 14, 10},
  };
  for (const Case& c : cases) {
    Strip strip = Make(std::string(R"(style="tabs_test" width="300" orientation=")") + c.orientation + "\"");
    ASSERT_TRUE(strip) << c.orientation;
    const IntrusivePtr<GUIComponent> root = strip->GetRoot();
    EXPECT_EQ(root->GetName(), "t_root");
    EXPECT_EQ(root->GetTag(), -10);
    EXPECT_EQ(*root->GetNode()->GetRotation(), c.rotation) << c.orientation;
    EXPECT_EQ(root->GetNode()->GetScale()->y, c.scaleY) << c.orientation;
    EXPECT_EQ(strip->GetThickness(), 20.0f);
    EXPECT_EQ(strip->GetCaptionOffset(), 13.0f);
    EXPECT_EQ(strip->GetFrameInset(), 4.0f);
    // All slots exist from creation, even though this strip has no items. Each holds a title and
    // two close buttons, and all three carry the slot number as their tag.
    for (int32_t s = 0; s < qlx::GUITab::kSlotCount; ++s) {
      const IntrusivePtr<GUIComponent> slot = strip->GetSlot(s);
      ASSERT_TRUE(slot);
      EXPECT_EQ(slot->GetName(), "t_tab" + std::to_string(s));
      ASSERT_EQ(slot->GetChildren().size(), 3u);
      EXPECT_EQ(Part(*strip, s, "tabtitle")->GetTag(), s);
      EXPECT_EQ(Part(*strip, s, "tabclosebtn0")->GetTag(), s);
      EXPECT_EQ(Part(*strip, s, "tabclosebtn1")->GetTag(), s);
    }
    EXPECT_EQ(Part(*strip, 0, "tabtitle")->GetPosition().x, 13.0f);
    EXPECT_EQ(Part(*strip, 0, "tabtitle")->GetPosition().z, -0.001f);
    EXPECT_EQ(Part(*strip, 0, "tabclosebtn0")->GetWidth(), c.closeWidth);
    // The scroll buttons have negative tags, and so does the root, so none of them can be mistaken
    // for a slot number, which starts at 0.
    const IntrusivePtr<GUIComponent> right = strip->GetScrollButton(qlx::GUITab::kRightButton);
    const IntrusivePtr<GUIComponent> left = strip->GetScrollButton(qlx::GUITab::kLeftButton);
    EXPECT_EQ(right->GetName(), "t_scrollbtn_r");
    EXPECT_EQ(right->GetTag(), -1);
    EXPECT_EQ(left->GetTag(), -2);
    EXPECT_EQ(strip->GetScrollButton(qlx::GUITab::kLeftHighlight)->GetName(), "t_scrollbtn_l_h");
    // Half the length + offset 2 + half the 16-wide button, at offset y 1 and z 0 - 1.
    EXPECT_EQ(right->GetPosition().x, 160.0f);
    // Mirrors the right button: -(150 + 2 + 8) = -160. The left button uses the same picture
    // flipped horizontally.
    EXPECT_EQ(left->GetPosition().x, -160.0f);
    EXPECT_EQ(right->GetPosition().y, 1.0f);
    EXPECT_EQ(right->GetPosition().z, -1.0f);
    EXPECT_EQ(right->GetWidth(), c.buttonWidth);
    EXPECT_EQ(right->GetHeight(), c.buttonHeight);
    EXPECT_TRUE(left->GetNode()->GetVisualProperties()->fliphorizontal);
    EXPECT_FALSE(right->GetNode()->GetVisualProperties()->fliphorizontal);
  }
  // A frame bound of 0.1 or more is the inset itself.
  Strip bound = Make(R"(style="tabs_bound" width="300")");
  ASSERT_TRUE(bound);
  EXPECT_EQ(bound->GetFrameInset(), 2.5f);
}

// A tab's width is its caption or, if given, its explicit width, plus the close button when the
// tab is removable. The advance adds the caption offset of 13. For example "Abc" is 3 × 8 = 24
// wide and advances 37; made removable it is 24 + 12 = 36 and advances 49.
TEST_F(GUITab, TabWidthsComeFromTheWidthsTheCaptionAndTheCloseButton) {
  Strip strip = Make(R"(style="tabs_test" width="600")",
                     R"(<item caption="Abc"/><item caption="Abc" width="40" selectedwidth="50"/>)"
                     R"(<item caption="Abc" removable="1"/><item caption="Abc" captionselected="Abcdef"/>)");
  ASSERT_TRUE(strip);
  struct Case {
    int32_t index;
    bool selected;
    float width;
    float advance;
  };
  // The two close buttons differ in width, 12 for the normal state and 14 for the selected one, so
  // a removable tab grows from 36 to 38 on selection even though its caption stays the same.
  const Case cases[] = {
      {0, false, 24.0f, 37.0f},                                                     // the caption
      {1, false, 40.0f, 53.0f}, {1, true, 50.0f, 63.0f}, {2, false, 36.0f, 49.0f},  // + close button 0
      {2, true, 38.0f, 51.0f},                                                      // + close button 1
      {3, true, 48.0f, 61.0f},                                                      // the selected caption
  };
  for (const Case& c : cases) {
    const GUITabItem& item = *strip->GetItem(c.index);
    EXPECT_EQ(strip->GetTabWidth(item, c.selected), c.width) << c.index << " " << c.selected;
    EXPECT_EQ(strip->GetTabAdvance(item, c.selected), c.advance) << c.index << " " << c.selected;
  }
  // Along a left strip the caption's height counts, unless titles are horizontal.
  Strip left = Make(R"(style="tabs_test" width="600" orientation="left")", R"(<item caption="Abc"/>)");
  ASSERT_TRUE(left);
  // The title is turned along with the strip, so the 16 height of the font is what counts along
  // its length. With horizontal titles it is the 24 width of the text again.
  EXPECT_EQ(left->GetTabWidth(*left->GetItem(0), false), 16.0f);
  Strip horizontal = Make(R"(style="tabs_test" width="600" orientation="left" titlehorizontal="1")",
                          R"(<item caption="Abc"/>)");
  ASSERT_TRUE(horizontal);
  EXPECT_EQ(horizontal->GetTabWidth(*horizontal->GetItem(0), false), 24.0f);

  struct Rounding {
    float size;
    float even;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Results are even whole numbers. 15 lies midway between 14 and 16 and goes up, and negative or
  // NaN sizes become 0 so they cannot spoil the positions summed from them.
  const Rounding rows[] = {{13.7f, 14.0f}, {14.2f, 14.0f}, {15.0f, 16.0f}, {16.0f, 16.0f},
                           {0.4f, 0.0f},   {-3.0f, 0.0f},  {nan, 0.0f}};
  for (const Rounding& r : rows) EXPECT_EQ(GUITabItem::EvenPixels(r.size), r.even) << r.size;
}

// Event 11 reports a change and carries the selected index, not the index of the tab that was
// added or removed. Event 23 reports that another tab became selected. When one action causes both
// outside an update lock, 11 comes first.
TEST_F(GUITab, CallbacksReportChangeAndSwitchInOrder) {
  Strip strip = Make(R"(style="tabs_test" width="600")");
  ASSERT_TRUE(strip);
  Watch(*strip);
  // The index 5 is past the end of an empty strip and is clamped, so the item lands at 0. The
  // first item is selected automatically, hence the additional 23.
  strip->InsertItem(MakeIntrusive<GUITabItem>(u"A", u"", 1, false), 5);
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, 0}, {23, 0}}));
  for (const char16_t* caption : {u"B", u"C", u"D"})
    strip->InsertItem(MakeIntrusive<GUITabItem>(caption, u"", 0, false), 99);
  // Three additions behind the selection give three changes, each naming the still selected tab 0,
  // and no switch.
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, 0}, {11, 0}, {11, 0}}));

  strip->Select(2);
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, 2}, {23, 2}}));
  // Selecting the tab that is already selected is a no-op and raises neither event.
  strip->Select(2);
  EXPECT_TRUE(TakeCalls().empty());

  // The selected middle tab goes: the following one is selected.
  strip->Select(1);
  TakeCalls();
  strip->RemoveItem(1);
  // B at index 1 is removed and C moves into its place. The selected index is still 1, but it now
  // stands for another tab, so the switch is reported all the same.
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, 1}, {23, 1}}));
  EXPECT_EQ(strip->GetItem(1)->GetNormalCaption(), u"C");

  // The selected last tab goes under an update lock: switch names the new last tab.
  strip->Select(2);
  TakeCalls();
  // The lock holds back only event 11, which arrives on EndUpdate. Event 23 is raised at once, so
  // under a lock the order of the two is reversed.
  strip->BeginUpdate();
  strip->RemoveItem(2);
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{23, 1}}));
  EXPECT_EQ(strip->GetSelectedIndex(), 1);
  strip->EndUpdate();
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, 1}}));

  // A tab before the selection goes: the selection follows its tab.
  strip->RemoveItem(0);
  // The selection moves from index 1 to 0 because its tab did. C stays selected throughout, so
  // there is a change but no switch.
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, 0}}));
  EXPECT_EQ(strip->GetSelectedIndex(), 0);
  EXPECT_EQ(strip->GetItem(0)->GetNormalCaption(), u"C");

  // Ignored indexes.
  strip->RemoveItem(5);
  strip->SetFirstVisible(-1);
  EXPECT_TRUE(TakeCalls().empty());
  strip->EndUpdate();  // an unmatched end stays at 0
  EXPECT_EQ(strip->GetUpdateLock(), 0);
  // Drops whatever the unmatched EndUpdate may have reported, so that the next check sees the
  // calls of Clear alone.
  TakeCalls();
  strip->Clear();
  EXPECT_EQ(strip->GetSelectedIndex(), -1);
  // An empty strip has the selection -1, and both events pass that value on. Handlers must not use
  // the index without checking it.
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, -1}, {23, -1}}));
  EXPECT_EQ(ShownSlots(*strip).size(), 0u);
  EXPECT_FALSE(Shows(*strip, qlx::GUITab::kRightButton));
}

// 31 tabs need 31 × 21 = 651 and would fit into 800, so here the number of slots sets the limit,
// not the length. The right scroll button appears for the one tab left over.
TEST_F(GUITab, AtMostThirtyTabsShow) {
  Strip strip = Letters(800, 31);
  ASSERT_TRUE(strip);
  EXPECT_EQ(ShownSlots(*strip).size(), 30u);
  EXPECT_EQ(strip->GetLastVisible(), 29);
  EXPECT_TRUE(Shows(*strip, qlx::GUITab::kRightButton));
  EXPECT_FALSE(Shows(*strip, qlx::GUITab::kLeftButton));
  // The first tab's frame starts at the strip's start: the pen 6 before it.
  EXPECT_EQ(strip->GetSlot(0)->GetPosition().x, -406.0f);
  EXPECT_EQ(strip->GetSlot(1)->GetPosition().x, -385.0f);
}

// The strip starts at -150, and a 15th tab would end at 165, past the end at 150. So 14 tabs show
// at a time, and the last view starts at 40 - 14 = 26, which takes 26 clicks of one tab each.
TEST_F(GUITab, ScrollButtonsAndTheWheelReachEveryTabAndStopAtTheEnds) {
  // 300 long: 14 tabs of 21 fit (they end at 144).
  Strip strip = Letters(300, 40);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->GetLastVisible(), 13);
  const IntrusivePtr<GUIComponent> right = strip->GetScrollButton(qlx::GUITab::kRightButton);
  const IntrusivePtr<GUIComponent> left = strip->GetScrollButton(qlx::GUITab::kLeftButton);
  int32_t clicks = 0;
  // The button hides once the last tab is in view, which ends the loop. The click limit keeps a
  // button that never hides from hanging the test.
  while (right->IsVisible() && clicks < 100) {
    right->HandleEvent(kEventClick, 0, 0);
    ++clicks;
  }
  EXPECT_EQ(clicks, 26);
  EXPECT_EQ(strip->GetFirstVisible(), 26);
  EXPECT_EQ(strip->GetLastVisible(), 39);
  EXPECT_EQ(sounds->played, std::vector<std::string>(26, "click.ogg"));
  sounds->played.clear();
  // At the end the wheel moves nothing and plays nothing.
  strip->GetRoot()->HandleEvent(kEventWheelBack, 0, 0);
  EXPECT_EQ(strip->GetFirstVisible(), 26);
  EXPECT_TRUE(sounds->played.empty());
  strip->GetRoot()->HandleEvent(kEventWheelFront, 0, 0);
  EXPECT_EQ(strip->GetFirstVisible(), 25);
  EXPECT_EQ(sounds->played.size(), 1u);
  // The count goes on from 26, so the limit of 200 still leaves ample room for the 25 clicks back
  // to the start.
  while (left->IsVisible() && clicks < 200) {
    left->HandleEvent(kEventClick, 0, 0);
    ++clicks;
  }
  EXPECT_EQ(strip->GetFirstVisible(), 0);
  // One sound from the wheel step plus 25 from the clicks. The wheel turn at the start of the
  // strip below must not add another.
  EXPECT_EQ(sounds->played.size(), 26u);
  strip->GetRoot()->HandleEvent(kEventWheelFront, 0, 0);
  EXPECT_EQ(strip->GetFirstVisible(), 0);
  EXPECT_EQ(sounds->played.size(), 26u);
}

// A tab counts as fitting only if it ends before the strip's end, so the fourth tab, ending at -42
// + 4 × 21 = 42, is left out at first. The danger is a loop of opposites: scrolling brings it in,
// and the next layout moves back to the start and pushes it out again.
TEST_F(GUITab, ATabEndingExactlyAtTheEndIsScrolledToAndStays) {
  // Four tabs of 21 end exactly at +42 on an 84-long strip.
  Strip strip = Letters(84, 4);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->GetLastVisible(), 2);
  EXPECT_TRUE(Shows(*strip, qlx::GUITab::kRightButton));
  strip->GetScrollButton(qlx::GUITab::kRightButton)->HandleEvent(kEventClick, 0, 0);
  EXPECT_EQ(strip->GetFirstVisible(), 1);
  EXPECT_EQ(strip->GetLastVisible(), 3);
  // Moving back to tab 0 would again put the end of the last tab at 42, where it does not fit. The
  // refresh therefore has to keep the view at tab 1.
  strip->Refresh(true);
  EXPECT_EQ(strip->GetFirstVisible(), 1);
  EXPECT_EQ(strip->GetLastVisible(), 3);
  EXPECT_FALSE(Shows(*strip, qlx::GUITab::kRightButton));
  EXPECT_TRUE(Shows(*strip, qlx::GUITab::kLeftButton));
}

// A view that starts at tab 2 of 5 loses the two tabs behind it. The three that remain take 63 of
// the 84, so the view must return to tab 0 instead of showing a single tab with empty room after
// it. The first slot is at -42 - 6 = -48, and the others follow in steps of 21.
TEST_F(GUITab, FreeRoomAtTheEndIsFilledFromTheLeft) {
  Strip strip = Letters(84, 5);
  ASSERT_TRUE(strip);
  strip->SetFirstVisible(2);
  EXPECT_EQ(strip->GetFirstVisible(), 2);
  strip->RemoveItem(4);
  strip->RemoveItem(3);
  EXPECT_EQ(strip->GetFirstVisible(), 0);
  EXPECT_EQ(strip->GetLastVisible(), 2);
  EXPECT_EQ(ShownSlots(*strip), (std::vector<float>{-48.0f, -27.0f, -6.0f}));
}

// The search for a new selection goes forward from the hidden tab, skips other hidden ones and
// continues at 0 after the last. In the third case it starts at 2, passes 3 and 0, and ends at 1.
TEST_F(GUITab, AHiddenSelectedTabPassesTheSelectionOnWrapping) {
  struct Case {
    int32_t selected;
    std::vector<int32_t> hidden;
    int32_t expected;
  };
  const Case cases[] = {{3, {3}, 0}, {1, {1, 2}, 3}, {2, {2, 3, 0}, 1}};
  for (const Case& c : cases) {
    Strip strip = Letters(600, 4);
    ASSERT_TRUE(strip);
    strip->Select(c.selected);
    // Hiding an item does not update the strip by itself here; the Refresh below applies it. The
    // handlers are connected in between, so the earlier Select stays out of the log.
    for (int32_t index : c.hidden) strip->GetItem(index)->SetVisible(false);
    Watch(*strip);
    strip->Refresh(false);
    EXPECT_EQ(strip->GetSelectedIndex(), c.expected) << c.selected;
    EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, c.expected}, {23, c.expected}}));
    EXPECT_EQ(ShownSlots(*strip).size(), 4u - c.hidden.size());
  }
}

// Selecting tab 5 scrolls the view to tabs 3 to 5, which leaves tab 0 out of sight on the left.
// Its mark must then light the left highlight and not the right one.
TEST_F(GUITab, AnAttentionTabLeftOfTheViewLightsTheLeftHighlight) {
  Strip strip = Letters(84, 6);
  ASSERT_TRUE(strip);
  strip->Select(5);
  EXPECT_EQ(strip->GetFirstVisible(), 3);
  strip->GetItem(0)->SetHighlighted(true);
  strip->Refresh(false);
  EXPECT_TRUE(Shows(*strip, qlx::GUITab::kLeftButton));
  EXPECT_TRUE(Shows(*strip, qlx::GUITab::kLeftHighlight));
  EXPECT_FALSE(Shows(*strip, qlx::GUITab::kRightHighlight));
  // Selecting the marked tab scrolls it into view and also clears its mark, which puts the
  // highlight out.
  strip->Select(0);
  EXPECT_EQ(strip->GetFirstVisible(), 0);
  EXPECT_FALSE(strip->GetItem(0)->IsHighlighted());
  EXPECT_FALSE(Shows(*strip, qlx::GUITab::kLeftHighlight));
}

// A removable tab shows one of its two close buttons, number 1 when selected and number 0
// otherwise. A click always reports event 21; only with autoclose does the strip then remove the
// tab itself.
TEST_F(GUITab, CloseButtonsShowOnRemovableTabsAndCloseWithAutoClose) {
  for (const bool autoClose : {false, true}) {
    Strip strip =
        Make(std::string(R"(style="tabs_test" width="600" autoclose=")") + (autoClose ? "1" : "0") + "\"",
             R"(<item caption="A" removable="1"/><item caption="B" removable="1"/><item caption="C"/>)");
    ASSERT_TRUE(strip);
    // The selected tab: button 1 at 22 + 13 + 3 - 7 - 1, y 2; the other removable one: button 0 at
    // 20 + 13 + 3 - 6 + 2, y 1.
    EXPECT_TRUE(Part(*strip, 0, "tabclosebtn1")->IsVisible());
    EXPECT_FALSE(Part(*strip, 0, "tabclosebtn0")->IsVisible());
    EXPECT_EQ(Part(*strip, 0, "tabclosebtn1")->GetPosition().x, 30.0f);
    EXPECT_EQ(Part(*strip, 0, "tabclosebtn1")->GetPosition().y, 2.0f);
    EXPECT_EQ(Part(*strip, 0, "tabclosebtn1")->GetPosition().z, -0.9f);
    EXPECT_TRUE(Part(*strip, 1, "tabclosebtn0")->IsVisible());
    EXPECT_FALSE(Part(*strip, 1, "tabclosebtn1")->IsVisible());
    EXPECT_EQ(Part(*strip, 1, "tabclosebtn0")->GetPosition().x, 32.0f);
    EXPECT_EQ(Part(*strip, 1, "tabclosebtn0")->GetPosition().y, 1.0f);
    EXPECT_FALSE(Part(*strip, 2, "tabclosebtn0")->IsVisible());
    EXPECT_FALSE(Part(*strip, 2, "tabclosebtn1")->IsVisible());
    Watch(*strip);
    Part(*strip, 1, "tabclosebtn0")->HandleEvent(kEventClick, 0, 0);
    if (autoClose) {
      // Event 21 comes first and names the tab as it was numbered before the removal. The 11 that
      // follows carries the selection, still tab 0, and no 23 appears because the selected tab did
      // not change.
      EXPECT_EQ(TakeCalls(), (std::vector<Call>{{21, 1}, {11, 0}}));
      EXPECT_EQ(strip->GetItemCount(), 2);
    } else {
      EXPECT_EQ(TakeCalls(), (std::vector<Call>{{21, 1}}));
      EXPECT_EQ(strip->GetItemCount(), 3);
    }
  }
}

// With autoswitch a press selects the tab, plays a sound and sets the input resume time 100 ahead.
// Without it the strip only reports event 22, and the selection is left to the handler.
TEST_F(GUITab, APressSwitchesTabsOrAsksFirst) {
  for (const bool autoSwitch : {true, false}) {
    Strip strip = Letters(600, 3, autoSwitch ? "" : R"(autoswitch="0")");
    ASSERT_TRUE(strip);
    Watch(*strip);
    sounds->played.clear();
    const IntrusivePtr<GUIComponent> title = Part(*strip, 1, "tabtitle");
    // Without the button down nothing happens.
    title->HandleEvent(kEventMouseLeftPressed, 0, 0);
    EXPECT_EQ(TakeCalls(), std::vector<Call>{});
    screen->SetLeftDown(true);
    // Read before the press, since the expected resume time is exactly this value plus 100. The
    // comparison needs a timer that does not move on between the two.
    const uint64_t now = Core::Instance().GetSystemTimer()->GetTime();
    title->HandleEvent(kEventMouseLeftPressed, 0, 0);
    screen->SetLeftDown(false);
    if (autoSwitch) {
      EXPECT_EQ(strip->GetSelectedIndex(), 1);
      EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, 1}, {23, 1}}));
      EXPECT_EQ(sounds->played, std::vector<std::string>{"switch.ogg"});
      EXPECT_EQ(InputResumeTime::Get(), now + 100);
    } else {
      EXPECT_EQ(strip->GetSelectedIndex(), 0);
      EXPECT_EQ(TakeCalls(), (std::vector<Call>{{22, 1}}));
      EXPECT_TRUE(sounds->played.empty());
    }
    // Clears the resume time set by the switching pass, so that it does not carry over into the
    // next one.
    InputResumeTime::ResetForTest();
  }
}

// Selected, tab A would advance 40 + 14 + 13 = 67, and with the 21 of B the total of 88 exceeds
// 70. Since nothing can be scrolled, A falls back to its normal 8 + 12 + 13 = 33, and 33 + 21
// gives the expected 54.
TEST_F(GUITab, WithoutScrollingAnOverflowingSelectedTabKeepsItsNormalWidth) {
  // Selected wide, tab A would take 40 + 14 and push B past the end of a 70-long strip.
  const char* items = R"(<item caption="A" removable="1" selectedwidth="40"/><item caption="B"/>)";
  Strip fixed = Make(R"(style="tabs_test" width="70" enable_scroll="0")", items);
  ASSERT_TRUE(fixed);
  EXPECT_EQ(fixed->GetTotalWidth(), 54.0f);
  EXPECT_TRUE(Part(*fixed, 0, "tabclosebtn0")->IsVisible());
  EXPECT_FALSE(Part(*fixed, 0, "tabclosebtn1")->IsVisible());
  // Only the size falls back. The caption still has the gold prefix of the selected tab.
  EXPECT_EQ(Part(*fixed, 0, "tabtitle")->GetCaption(), u"#{!gold}A");
  EXPECT_EQ(Part(*fixed, 0, "tabtitle")->GetWidth(), 12);
  EXPECT_FALSE(Shows(*fixed, qlx::GUITab::kRightButton));
  // With scrolling the selected tab is wide and B scrolls out of view.
  Strip scrolling = Make(R"(style="tabs_test" width="70")", items);
  ASSERT_TRUE(scrolling);
  EXPECT_TRUE(Part(*scrolling, 0, "tabclosebtn1")->IsVisible());
  EXPECT_EQ(scrolling->GetLastVisible(), 0);
  EXPECT_TRUE(Shows(*scrolling, qlx::GUITab::kRightButton));
}

// The strip runs from -100 to 100. Three tabs take 63, so the line starts at -37 and covers the
// remaining 137. In the second case B and also C behind it move right until C ends at 100; the
// line then fills the gap between A and B, from -79 to 58.
TEST_F(GUITab, RightAlignedTabsMoveToTheEndAndTheLineFillsTheGap) {
  struct Case {
    const char* items;
    const char* more;
    std::vector<float> slots;
    float lineStart;
    float lineWidth;
  };
  const Case cases[] = {
      {R"(<item caption="A"/><item caption="B"/><item caption="C"/>)",
       "",
       {-106.0f, -85.0f, -64.0f},
       -37.0f,
       137.0f},
      {R"(<item caption="A"/><item caption="B" rightaligned="1"/><item caption="C"/>)",
       "",
       {-106.0f, 52.0f, 73.0f},
       -79.0f,
       137.0f},
      {R"(<item caption="A"/><item caption="B"/><item caption="C"/>)",
       R"(extralinewidth="5")",
       {-106.0f, -85.0f, -64.0f},
       -37.0f,
       142.0f},
  };
  for (const Case& c : cases) {
    Strip strip = Make(std::string(R"(style="tabs_test" width="200" )") + c.more, c.items);
    ASSERT_TRUE(strip);
    // Slot positions are pens, 6 before the visible frame. The slot at 73 has its frame from 79 to
    // 100, ending exactly at the strip's end.
    EXPECT_EQ(ShownSlots(*strip), c.slots) << c.items;
    const IntrusivePtr<SceneNode> line = strip->GetLineNode();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetPosition()->x, c.lineStart) << c.items;
    EXPECT_EQ(line->GetPosition()->z, -0.01f);
    EXPECT_EQ(line->GetVisualProperties()->boundwidth, c.lineWidth) << c.items;
    EXPECT_EQ(line->GetVisualProperties()->width, c.lineWidth);  // fill type 1
    EXPECT_EQ(line->GetVisualProperties()->anchorx, 0.0f);
    EXPECT_EQ(line->GetLayer(), strip->GetRoot()->GetNode()->GetLayer());
  }
}

// The root sits at the middle of the strip's length. From one corner the width gives the other
// end: -100 + 200 / 2 = 0 along x for a top strip, and the same along y for a left one. With both
// corners the distance between them counts, 90 - (-30) = 120, and the width of 999 is ignored.
TEST_F(GUITab, OneCornerAndTheWidthPlaceTheStrip) {
  Strip top = Make(R"(style="tabs_test" width="200")", "<lefttop><x>-100</x><y>50</y></lefttop>");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->GetLength(), 200.0f);
  EXPECT_EQ(top->GetRoot()->GetPosition().x, 0.0f);
  EXPECT_EQ(top->GetRoot()->GetPosition().y, 50.0f);
  Strip left =
      Make(R"(style="tabs_test" width="200" orientation="LEFT")", "<lefttop><x>10</x><y>-100</y></lefttop>");
  ASSERT_TRUE(left);
  EXPECT_EQ(left->GetOrientation(), qlx::GUITab::kLeft);
  EXPECT_EQ(left->GetRoot()->GetPosition().x, 10.0f);
  EXPECT_EQ(left->GetRoot()->GetPosition().y, 0.0f);
  Strip both = Make(R"(style="tabs_test" width="999")",
                    "<lefttop><x>-30</x><y>0</y></lefttop><rightbottom><x>90</x><y>20</y></rightbottom>");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->GetLength(), 120.0f);
  EXPECT_EQ(both->GetRoot()->GetPosition().x, 30.0f);
}

// The hit area starts 4 before the caption and ends where the caption ends, so clicks on the close
// button do not reach the title. For "Abc" it runs from -4 to 24: 28 wide with its centre at 10.
TEST_F(GUITab, TitlesHitTheirCaptionWithoutTheCloseButton) {
  struct Case {
    const char* more;
    int32_t width;
    int32_t height;
    int32_t centreX;
    int32_t centreY;
  };
  // On side strips the same span lies along y, with the sign given by the orientation. In the last
  // case the title is turned, so the 16 font height replaces the text width: 16 + 4 = 20, with the
  // centre at -(16 - 4) / 2 = -6.
  const Case cases[] = {
      {R"(orientation="top")", 28, 20, 10, 0},
      {R"(orientation="bottom")", 28, 20, 10, 0},
      {R"(orientation="right" titlehorizontal="1")", 20, 28, 0, 10},
      {R"(orientation="left" titlehorizontal="1")", 20, 28, 0, -10},
      {R"(orientation="left")", 20, 20, 0, -6},
  };
  for (const Case& c : cases) {
    Strip strip = Make(std::string(R"(style="tabs_test" width="600" )") + c.more,
                       R"(<item caption="A"/><item caption="Abc" removable="1" hint="$hierarchy.no"/>)");
    ASSERT_TRUE(strip);
    const IntrusivePtr<GUIComponent> title = Part(*strip, 1, "tabtitle");
    EXPECT_EQ(title->GetWidth(), c.width) << c.more;
    EXPECT_EQ(title->GetHeight(), c.height) << c.more;
    EXPECT_EQ(title->GetCenterX(), c.centreX) << c.more;
    EXPECT_EQ(title->GetCenterY(), c.centreY) << c.more;
    EXPECT_EQ(title->GetHint(), u"No");
    EXPECT_EQ(title->GetCaption(), u"#{!grey}Abc");
  }
  // The caption's ink is centred on the hit centre, in the title's own frame.
  Strip strip = Make(R"(style="tabs_test" width="600")", R"(<item caption="A"/><item caption="Abc"/>)");
  ASSERT_TRUE(strip);
  const IntrusivePtr<SceneNode> caption = Part(*strip, 1, "tabtitle")->GetCaptionNode();
  ASSERT_TRUE(caption);
  Vector2f min;
  Vector2f max;
  // The ink of a text rarely fills its box evenly, so the centre is taken from the measured bounds
  // and compared with a tolerance of one pixel.
  caption->GetBounds(min, max, true, false);
  EXPECT_NEAR(caption->GetPosition()->x + (min.x + max.x) / 2.0f, 10.0f, 1.0f);
  EXPECT_NEAR(caption->GetPosition()->y + (min.y + max.y) / 2.0f, 0.0f, 1.0f);
}

// The selected title is a disabled component, which gives it its own frame and keeps it from being
// pressed again. The other title changes its frame while the mouse is over it and must return to
// the normal one afterwards.
TEST_F(GUITab, TitlesShowTheFrameOfTheirState) {
  Strip strip = Letters(600, 2);
  ASSERT_TRUE(strip);
  const IntrusivePtr<GUIComponent> selected = Part(*strip, 0, "tabtitle");
  const IntrusivePtr<GUIComponent> other = Part(*strip, 1, "tabtitle");
  EXPECT_FALSE(selected->IsEnabled());
  EXPECT_EQ(LeftColour(*selected->GetNode()), 0xFFFFFFFFu);
  EXPECT_TRUE(other->IsEnabled());
  EXPECT_EQ(LeftColour(*other->GetNode()), 0xFF808080u);
  sounds->played.clear();
  other->HandleEvent(kEventMouseIn, 0, 0);
  EXPECT_EQ(LeftColour(*other->GetNode()), 0xFFA0A0FFu);
  EXPECT_EQ(sounds->played, std::vector<std::string>{"tabover.ogg"});
  other->HandleEvent(kEventMouseOut, 0, 0);
  EXPECT_EQ(LeftColour(*other->GetNode()), 0xFF808080u);
  // The frame keeps the title's place.
  EXPECT_EQ(other->GetPosition().x, 13.0f);
}

// Checks the frame that a style builds around a 24 wide caption. The middle piece runs from -3 to
// 26, where the right piece is placed, and only its texture width depends on the fill type.
TEST_F(GUITab, PartNodesPlaceThreePiecesAroundTheCaption) {
  const IntrusivePtr<GUITabStyle> style = TestStyle();
  ASSERT_TRUE(style);
  struct Piece {
    float x;
    float z;
    float width;
    float drawn;
    float pivot;
    // The defaulted comparison lets whole lists be compared at once. It is exact, so the expected
    // values must be the very floats that the code computes.
    bool operator==(const Piece&) const = default;
  };
  const auto pieces = [](const SceneNode& node) {
    std::vector<Piece> list;
    for (const auto& child : Children(node)) {
      const VisualProperties& looks = *child->GetVisualProperties();
      list.push_back(
          {child->GetPosition()->x, child->GetPosition()->z, looks.width, looks.boundwidth, looks.anchorx});
    }
    // Sorts from back to front, a smaller z being nearer the viewer. The z values differ within a
    // frame, so the result does not depend on the order of the children.
    std::sort(list.begin(), list.end(), [](const Piece& a, const Piece& b) { return a.z > b.z; });
    return list;
  };
  struct Case {
    int32_t state;
    bool highlight;
    std::vector<Piece> expected;
  };
  const Case cases[] = {
      // Middle 2 × 3 + 24 - 1 = 29 drawn, texture 29 wide for fill type 1.
      {0,
       false,
       {{-3.0f, 0.01f, 29.0f, 29.0f, 0.0f},
        {-3.0f, 0.0f, 10.0f, 10.0f, 4.0f},
        {26.0f, -0.01f, 10.0f, 10.0f, 6.0f}}},
      // Fill type 0: one texel column; the overlay in front of all.
      {1,
       true,
       {{-3.0f, 0.01f, 1.0f, 29.0f, 0.0f},
        {-3.0f, 0.0f, 10.0f, 10.0f, 4.0f},
        {26.0f, -0.01f, 10.0f, 10.0f, 6.0f},
        {0.0f, -0.02f, 0.0f, 1.0f, 0.0f}}},
  };
  for (const Case& c : cases) {
    const IntrusivePtr<SceneNode> frame = style->BuildPartNode(c.state, 24.0f, c.highlight);
    EXPECT_EQ(pieces(*frame), c.expected) << c.state;
  }
  // A state without all three pieces draws nothing.
  const IntrusivePtr<GUITabStyle> partial = GUIStyleManager::Instance().GetTabStyle("tabs_bound");
  ASSERT_TRUE(partial);
  EXPECT_TRUE(Children(*partial->BuildPartNode(1, 24.0f, false)).empty());
  // An unknown state still returns a node, only without children, so callers can attach it
  // unchecked. BuildHighlightNode is different: it gives null for a style without a highlight, so
  // its result needs a check.
  EXPECT_TRUE(Children(*style->BuildPartNode(7, 24.0f, false)).empty());
  EXPECT_FALSE(partial->BuildHighlightNode(24.0f));
}

// The overlay is made of three clones of one picture: the left part, a middle stretched from the
// single texel column at 20, and the left part flipped for the right side. Position minus pivot
// shows that they join without a gap: -16 to 4, then 4 to 20, then 20 to 40.
TEST_F(GUITab, TheHighlightStretchesOverTheTab) {
  const IntrusivePtr<GUITabStyle> style = TestStyle();
  ASSERT_TRUE(style);
  // Marks the template with a recognisable value to show that the overlay takes over its death
  // time and timer.
  style->highlight->SetDeathTime(987654);
  const IntrusivePtr<SceneNode> overlay = style->BuildHighlightNode(24.0f);
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->GetDeathTime(), 987654);
  EXPECT_EQ(overlay->GetTimer(), style->highlight->GetTimer());
  EXPECT_FALSE(overlay->IsEmitter());
  // 20 wide with the pivot at 6: k = -4.
  struct Clone {
    float x;
    bool flipped;
    float width;
    float drawn;
    float pivot;
    float textureX;
    bool operator==(const Clone&) const = default;
  };
  std::vector<Clone> clones;
  for (const auto& child : Children(*overlay)) {
    const VisualProperties& looks = *child->GetVisualProperties();
    EXPECT_EQ(child->GetPosition()->z, -0.001f);
    EXPECT_FALSE(child->IsEmitter());
    clones.push_back({child->GetPosition()->x, looks.fliphorizontal, looks.width, looks.boundwidth,
                      looks.anchorx, looks.textureoffsetx});
  }
  // The three clones share one z, so here x has to give the order.
  std::sort(clones.begin(), clones.end(), [](const Clone& a, const Clone& b) { return a.x < b.x; });
  EXPECT_EQ(clones, (std::vector<Clone>{{0.0f, false, 20.0f, 20.0f, 16.0f, 0.0f},
                                        {4.0f, false, 1.0f, 16.0f, 0.0f, 20.0f},
                                        {24.0f, true, 20.0f, 20.0f, 4.0f, 0.0f}}));
}

// Reads each item attribute, given or left out, from the layout. Captions and hints that start
// with "$" are looked up as text keys, and both "item" and "tab" elements are accepted.
TEST_F(GUITab, ItemsReadIdsAndLocalisedCaptions) {
  Strip strip = Make(R"(style="tabs_test" width="600")",
                     R"(<item id="9007199254740993" caption="$hierarchy.ok" selectedfont="1"/>)"
                     R"(<tab caption="Abc" font="1" captionselected="$hierarchy.yes" selectedfont="0" )"
                     R"(hint="$hierarchy.cancel" highlighted="1" rightaligned="1"/>)"
                     R"(<item caption="X" font="1" captionselected="Y"/>)"
                     R"(<item id="abc" width="nan" selectedwidth="12.5" visible="0"/>)");
  ASSERT_TRUE(strip);
  ASSERT_EQ(strip->GetItemCount(), 4);
  const GUITabItem& first = *strip->GetItem(0);
  // The id is 2^53 + 1, the first whole number a double cannot hold. Reading it through floating
  // point would give ...992 and fail here.
  EXPECT_EQ(first.GetId(), 9007199254740993);
  EXPECT_EQ(first.GetNormalCaption(), u"OK");
  // Without a selected caption the selected font is not used.
  EXPECT_EQ(first.GetSelectedCaption(), u"OK");
  EXPECT_EQ(first.GetTextStyle(true).fontSlot, 0);
  const GUITabItem& second = *strip->GetItem(1);
  EXPECT_EQ(second.GetCaptionText(true), u"Yes");
  EXPECT_EQ(second.GetCaptionText(false), u"Abc");
  EXPECT_EQ(second.GetTextStyle(true).fontSlot, 0);
  EXPECT_EQ(second.GetTextStyle(false).fontSlot, 1);
  EXPECT_EQ(second.GetHint(), u"Cancel");
  EXPECT_TRUE(second.IsHighlighted());
  EXPECT_TRUE(second.IsRightAligned());
  EXPECT_FALSE(second.IsRemovable());
  // The selected font defaults to the font.
  EXPECT_EQ(strip->GetItem(2)->GetTextStyle(true).fontSlot, 1);
  EXPECT_EQ(strip->GetItem(2)->GetCaptionText(true), u"Y");
  const GUITabItem& last = *strip->GetItem(3);
  // An id that is not a number reads as 0, and so does a width of NaN, which then counts as no
  // explicit width.
  EXPECT_EQ(last.GetId(), 0);
  EXPECT_EQ(last.GetWidth(false), 0.0f);
  EXPECT_EQ(last.GetWidth(true), 12.5f);
  EXPECT_FALSE(last.IsVisible());
  EXPECT_EQ(strip->FindItem(9007199254740993), strip->GetItem(0));
  EXPECT_EQ(strip->FindItem(5), nullptr);
  EXPECT_EQ(strip->IndexOf(strip->GetItem(2)), 2);
  // An item that does not belong to the strip and a null pointer both give -1, and an index out of
  // range gives a null item, so lookups need no check beforehand.
  EXPECT_EQ(strip->IndexOf(MakeIntrusive<GUITabItem>()), -1);
  EXPECT_EQ(strip->IndexOf(nullptr), -1);
  EXPECT_EQ(strip->GetItem(4), nullptr);
  EXPECT_EQ(strip->GetItem(-1), nullptr);
  // The code constructor: white caption in font 0.
  const GUITabItem coded(u"Chat", u"Label", -7, true);
  EXPECT_EQ(coded.GetId(), -7);
  EXPECT_EQ(coded.GetHint(), u"Label");
  EXPECT_EQ(coded.GetCaptionText(true), u"Chat");
  EXPECT_EQ(coded.GetTextStyle(false).color, 0xFFFFFFFFu);
  // Four letters of 8 each, which shows that an item can measure its caption without belonging to
  // a strip.
  EXPECT_EQ(coded.GetCaptionSize(false).x, 32.0f);
}

// Without a style there is no root and there are no slots, yet the items and flags are kept. The
// strip is constructed directly on a holder because it never becomes findable by name.
TEST_F(GUITab, WithoutAStyleItWarnsAndStillReadsItsItems) {
  LoadWidget("");
  ASSERT_TRUE(loaded);
  const IntrusivePtr<GUIComponent> holder = Find("holder");
  ASSERT_TRUE(holder);
  auto strip = MakeIntrusive<qlx::GUITab>(
      *holder, TestScreen::ParseLayout(R"(<tabsheets name="t" style="nosuch" autoclose="1" autoswitch="0">)"
                                       R"(<item caption="A"/><item caption="B"/></tabsheets>)"));
  EXPECT_EQ(Logged("GUITab: invalid style!"), 1u);
  EXPECT_FALSE(strip->GetRoot());
  EXPECT_EQ(strip->GetItemCount(), 2);
  EXPECT_TRUE(strip->IsAutoClose());
  EXPECT_FALSE(strip->IsAutoSwitch());
  EXPECT_EQ(screen->FindBaseObject("t", nullptr), nullptr);
  // These calls must all work on the item list while skipping the layout, since there are no
  // components to place. One item is added to two and one removed, which leaves two.
  strip->InsertItem(MakeIntrusive<GUITabItem>(u"C", u"", 0, true), 1);
  strip->Select(2);
  strip->RemoveItem(0);
  strip->Refresh(true);
  strip->SetWidth(100.0f);
  EXPECT_EQ(strip->GetItemCount(), 2);
  EXPECT_FALSE(strip->GetSlot(0));
}

// Loads a layout from a file instead of a string, so it also covers the strips as a real screen
// declares them, several to a screen and each found by its own name.
TEST_F(GUITab, TheSampleLayoutDeclaresStripsOfEveryKind) {
  ReferenceSize::Set(800.0f, 600.0f);
  LoadFile("/-gui/test/tabs.xml");
  ASSERT_TRUE(loaded);
  const auto strip = [&](const char* name) {
    return DynamicPointerCast<qlx::GUITab>(screen->FindBaseObject(name, nullptr));
  };
  const Strip top = strip("top");
  ASSERT_TRUE(top);
  ASSERT_EQ(top->GetItemCount(), 5);
  EXPECT_EQ(top->FindItem(9007199254740993), top->GetItem(0));
  EXPECT_EQ(top->GetItem(0)->GetNormalCaption(), u"OK");
  EXPECT_EQ(top->GetItem(0)->GetHint(), u"Cancel");
  EXPECT_TRUE(top->IsAutoClose());
  EXPECT_EQ(top->GetSelectedIndex(), 0);
  // The hidden tab takes no slot; the right-aligned one ends at the strip's end.
  EXPECT_EQ(ShownSlots(*top).size(), 4u);
  EXPECT_EQ(top->GetRoot()->GetPosition().y, -250.0f);
  const Strip side = strip("side");
  ASSERT_TRUE(side);
  EXPECT_EQ(side->GetOrientation(), qlx::GUITab::kLeft);
  EXPECT_TRUE(side->HasHorizontalTitles());
  EXPECT_EQ(ShownSlots(*side).size(), 2u);
  const Strip corner = strip("corner");
  ASSERT_TRUE(corner);
  EXPECT_FALSE(corner->IsScrollEnabled());
  EXPECT_EQ(corner->GetRoot()->GetPosition().x, 0.0f);
  EXPECT_EQ(corner->GetRoot()->GetPosition().y, 200.0f);
}

// Bad attribute values fall back to fixed ones: an unknown orientation becomes top, a NaN width
// becomes 0. A strip of length 0 keeps all its 200 items but shows none of them.
TEST_F(GUITab, HostileLayoutsGiveDefinedResults) {
  std::string many;
  for (int32_t i = 0; i < 200; ++i) many += R"(<item caption="W" id="abc"/>)";
  Strip strip = Make(R"(style="tabs_test" orientation="sideways" width="nan")", many);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->GetOrientation(), qlx::GUITab::kTop);
  EXPECT_EQ(strip->GetLength(), 0.0f);
  EXPECT_EQ(strip->GetItemCount(), 200);
  EXPECT_EQ(strip->GetItem(199)->GetId(), 0);
  EXPECT_TRUE(ShownSlots(*strip).empty());
  // A later width makes the same strip usable. 300 holds 14 tabs of 21, and selecting tab 150 must
  // scroll it into that window; where exactly in the window it lands is left open.
  strip->SetWidth(300.0f);
  strip->Select(150);
  EXPECT_EQ(ShownSlots(*strip).size(), 14u);
  EXPECT_LE(strip->GetFirstVisible(), 150);
  EXPECT_GE(strip->GetLastVisible(), 150);
}

// Texts given by code are taken literally even if they look like a text key, which matters for
// captions that come from outside the layout. Only SetCaption looks keys up; the constructor and
// SetCaptionText do not.
TEST_F(GUITab, CaptionsAndHintsOfCodeItemsAreShownAsGiven) {
  constexpr const char16_t* kKeyName = u"$hierarchy.msg.noonetoreply";
  Strip strip = Make(R"(style="tabs_test" width="600")");
  ASSERT_TRUE(strip);
  strip->InsertItem(MakeIntrusive<GUITabItem>(u"A", u"", 1, false), 0);
  auto named = MakeIntrusive<GUITabItem>(kKeyName, kKeyName, 2, true);
  strip->InsertItem(named, 1);
  const IntrusivePtr<GUIComponent> title = Part(*strip, 1, "tabtitle");
  // Removable and not selected: the grey prefix of the test style.
  EXPECT_EQ(title->GetCaption(), u"#{!grey}$hierarchy.msg.noonetoreply");
  EXPECT_EQ(title->GetHint(), kKeyName);
  named->SetCaptionText(u"$hierarchy.ok", 0, 0xFFFFFFFFu);
  EXPECT_EQ(named->GetSelectedCaption(), u"$hierarchy.ok");
  // The slot's title component stays the same object, so the pointer fetched earlier shows the new
  // caption once the selection has updated the strip. The prefix changes to gold with it.
  strip->Select(1);
  EXPECT_EQ(title->GetCaption(), u"#{!gold}$hierarchy.ok");
  // The localising setter still turns a key into the client's text.
  named->SetCaption(u"$hierarchy.yes", 0, 0xFFFFFFFFu);
  EXPECT_EQ(named->GetSelectedCaption(), u"Yes");
}

}  // namespace
}  // namespace qlx::test::gui_tab_test
