/*
 * Tests build a scroll bar from an XML element or in code, then check its numbers, its scene nodes
 * and its reaction to direct calls or to scripted pointer frames. Three lengths carry the expected
 * figures: the track is the size less two 16-pixel arrows, the slider is a share of the track but
 * at least 12, and the free length left over maps the value range to a position. Moves through
 * MoveCursorTo, arrows and dragging report a changed value to a counting callback, while SetValue
 * stays silent. That callback keeps its counts in file-level variables, so the fixture resets them
 * before a test starts.
 */
#include "engine/gui/widget/GUIScrollBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/base/Vector3f.h"
#include "engine/gui/component/WidgetFactory.h"
#include "engine/gui/style/GUIScrollbarStyle.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/engine/gui/widget/ScrollBarFixture.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/XmlText.h"

namespace qlx::test::gui_scroll_bar_test {
namespace {

constexpr const char* kClickSound = "/sound/mouseclick.ogg";

// The callback is passed as a plain function, which has no object to keep counts in, so they live
// here. -1 lies outside the range of a bar, whose values start at 0, and so marks that no call has
// come yet.
int32_t calls = 0;
int32_t lastValue = -1;
void CountCall(const IntrusivePtr<::qlx::GUIScrollBar>& bar) {
  ++calls;
  lastValue = bar->GetValue();
}

// The alias below the class makes GUIScrollBar the suite name that TEST_F prints. Inside this
// namespace it also hides the widget class of the same name, which is why the widget is spelled
// ::qlx::GUIScrollBar throughout.
class GUIScrollBarTest : public ScrollBarFixture {
 protected:
  void SetUp() override {
    ScrollBarFixture::SetUp();
    calls = 0;
    lastValue = -1;
  }

  // The position of the component's node.
  static Vector3f At(const IntrusivePtr<GUIComponent>& component) { return component->GetPosition(); }
  // The position is relative to the bar's root, not to the screen: 0 is the middle of the track,
  // and negative values lie towards the first arrow. A bar placed at y 50 with its slider at -63
  // therefore shows it at screen y -13.
  static float CursorY(const ::qlx::GUIScrollBar& bar) { return bar.GetCursor()->GetPosition().y; }
  // The hit rectangle as width × height.
  static std::pair<int32_t, int32_t> Hit(const IntrusivePtr<GUIComponent>& component) {
    return {component->GetWidth(), component->GetHeight()};
  }
  // A vertical bar at the screen's middle: track 200, slider 100, so 100 pixels of free length.
  IntrusivePtr<::qlx::GUIScrollBar> FreeHundred(const std::string& more = R"(maxvalue="10")") {
    // The string in more is pasted in before the element is closed, so it can hold attributes but
    // no child elements. Passing it replaces the default, so a test that still needs a range must
    // repeat maxvalue. The 200 is 232 - 2 * 16, and a factor of 0.5 makes the slider 100.
    return Bar(R"(<scrollbar name="v" style="scrollbar" size="232" cursorfactor="0.5" )" + more + "/>");
  }
};

using GUIScrollBar = GUIScrollBarTest;

// The slider's pieces as (y, z, drawn height, texture height, pivot), sorted.
using Piece = std::tuple<float, float, float, float, float>;
// Sorting makes the comparison independent of the order in which the pieces were added as
// children. Tuples compare field by field, so where y, z and both heights are equal the pivot
// decides: a bottom cap with pivot 0 comes before a top cap with pivot 6.
std::vector<Piece> PiecesOf(const SceneNode& slider) {
  std::vector<Piece> pieces;
  // The child list can be null, in which case the result is empty and the comparison fails instead
  // of crashing here.
  if (slider.GetChildren()) {
    for (const auto& child : slider.GetChildren()->nodes) {
      const auto* node = NodeCast<SceneNode>(child.get());
      const VisualProperties& looks = *node->GetVisualProperties();
      pieces.emplace_back(node->GetPosition()->y, node->GetPosition()->z, looks.boundheight, looks.height,
                          looks.anchory);
    }
  }
  std::sort(pieces.begin(), pieces.end());
  return pieces;
}

TEST_F(GUIScrollBar, SizeIsPixelsOrAShareOfTheReferenceAlongTheBar) {
  struct Case {
    const char* attributes;
    float size;
  };
  // A percent sign makes the number a share of the reference screen along the bar: 0.5 of 600 is
  // 300 for a vertical bar, 0.5 of 800 is 400 for a horizontal one. An empty vertical attribute
  // still gives a vertical bar, as the 300 in the last case shows.
  const Case cases[] = {
      {R"(size="%0.5")", 300.0f},
      {R"(size="%0.5" vertical="0")", 400.0f},
      {R"(size="250")", 250.0f},
      {R"(vertical="" size="%0.5")", 300.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto bar = Bar(std::string(R"(<scrollbar name="v" style="scrollbar" )") + c.attributes + "/>");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetSize(), c.size);
  }
}

TEST_F(GUIScrollBar, WithoutSizeTheTrackIsEmptyAndTheSliderHidden) {
  auto bar = Bar(R"(<scrollbar name="v" style="scrollbar" cursorfactor="0.5"/>)");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetSize(), 0.0f);
  EXPECT_EQ(bar->GetTrackLength(), 0.0f);
  // The slider cannot be shorter than its two 6-pixel caps, so its length stays 12 on an empty
  // track. It does not fit there and is hidden.
  EXPECT_EQ(bar->GetCursorLength(), 12.0f);
  EXPECT_FALSE(bar->GetCursor()->IsVisible());
}

// With an unknown style the bar has no components and is not registered with the screen, yet its
// numbers must work, since its owner may still read and set them. The methods called below have to
// cope with the null root, slider and arrows.
TEST_F(GUIScrollBar, AnUnknownStyleBuildsNothingButKeepsTheNumbers) {
  PushHolder("");
  auto log = AttachRecordingLog();
  auto bar = MakeIntrusive<::qlx::GUIScrollBar>(
      *Find("holder"),
      RootOfText(R"(<scrollbar name="x" style="nope" size="200" maxvalue="10" value="4" )"
                 R"(pagestep="-3" arrowstep="2" cursorfactor="0.5"><position><x>40</x></position>)"
                 R"(</scrollbar>)"));
  EXPECT_TRUE(log->HasLine("GUIScrollBar: invalid style!"));
  EXPECT_FALSE(bar->GetRoot());
  EXPECT_FALSE(bar->GetCursor());
  EXPECT_FALSE(bar->GetArrow1());
  EXPECT_FALSE(bar->GetDragLayer());
  EXPECT_TRUE(Find("holder")->GetChildren().empty());
  EXPECT_TRUE(screen->GetWidgets().empty());
  EXPECT_EQ(bar->GetRange(), 10);
  EXPECT_EQ(bar->GetValue(), 4);
  // A negative page step keeps its size and loses its sign, so -3 becomes 3.
  EXPECT_EQ(bar->GetStep(), 3);
  EXPECT_EQ(bar->GetArrowStep(), 2);
  EXPECT_EQ(bar->GetThumbRatio(), 0.5f);
  EXPECT_EQ(bar->GetSize(), 200.0f);
  // Numbers only: no arrows, so the track is the whole size.
  EXPECT_EQ(bar->GetTrackLength(), 200.0f);
  bar->SetValue(20, false);
  EXPECT_EQ(bar->GetValue(), 10);
  bar->SetValue(0, false);
  // The point lies far past the end, but with true as the last argument the value goes one page
  // that way, from 0 to 3, and not straight to 10.
  bar->MoveCursorTo(0, 1000, true);
  EXPECT_EQ(bar->GetValue(), 3);
  // A layout without components must neither touch the null parts nor disturb the value.
  bar->UpdateLayout();
  EXPECT_EQ(bar->GetValue(), 3);

  // A bar made in code has range 1 and page step 6, so one page is clamped to 1. The value does
  // change, but the callback is not called for a bar that was not built.
  auto coded = MakeIntrusive<::qlx::GUIScrollBar>(*Find("holder"), "nope", true, 200.0f, &CountCall);
  coded->MoveCursorTo(0, 1000, true);
  EXPECT_EQ(coded->GetValue(), 1);
  EXPECT_EQ(calls, 0);
}

TEST_F(GUIScrollBar, Geometry) {
  struct Case {
    const char* attributes;
    float track;
    float arrowY;
    std::pair<int32_t, int32_t> root;
    float cursor;
    std::pair<int32_t, int32_t> cursorHit;
    bool shown;
  };
  // For size 200 the track is 200 - 32 = 168 and the slider 0.25 * 168 = 42. The arrows are
  // centred 8 pixels beyond the track's ends, at 84 + 8 = 92. The slider's hit length is 4 less
  // than its drawn length, 38 here. At size 40 the 12-pixel slider exceeds the track of 8 and is
  // hidden; at size 20 the track stops at 0 instead of going negative, which puts the arrows at 8.
  const Case cases[] = {
      {R"(size="200" cursorfactor="0.25")", 168.0f, 92.0f, {12, 168}, 42.0f, {12, 38}, true},
      {R"(size="300" cursorfactor="0.5" vertical="0")", 268.0f, 142.0f, {268, 12}, 134.0f, {130, 12}, true},
      // A slider shorter than its two caps grows to them.
      {R"(size="100" cursorfactor="0.05")", 68.0f, 42.0f, {12, 68}, 12.0f, {12, 8}, true},
      {R"(size="40" cursorfactor="1")", 8.0f, 12.0f, {12, 8}, 12.0f, {12, 8}, false},
      {R"(size="20")", 0.0f, 8.0f, {12, 0}, 12.0f, {12, 8}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto bar = Bar(std::string(R"(<scrollbar name="v" style="scrollbar" )") + c.attributes + "/>");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetTrackLength(), c.track);
    EXPECT_EQ(At(bar->GetArrow1()), Vector3f(0.0f, -c.arrowY, -2.0f));
    EXPECT_EQ(At(bar->GetArrow2()), Vector3f(0.0f, c.arrowY, -2.0f));
    // The hit rectangle swaps width and height on a horizontal bar, because it is measured on the
    // screen, while the positions above stay in the unturned frame and lie along y for both
    // directions.
    EXPECT_EQ(Hit(bar->GetArrow1()), (bar->IsVertical() ? std::pair(12, 16) : std::pair(16, 12)));
    EXPECT_EQ(Hit(bar->GetRoot()), c.root);
    EXPECT_EQ(bar->GetCursorLength(), c.cursor);
    EXPECT_EQ(bar->GetCursorWidth(), 16.0f);
    EXPECT_EQ(Hit(bar->GetCursor()), c.cursorHit);
    EXPECT_EQ(bar->GetCursor()->IsVisible(), c.shown);
    EXPECT_EQ(bar->GetDragLayer()->GetPosition(), Vector3f(0.0f, 0.0f, -10000.0f));
  }
}

TEST_F(GUIScrollBar, TheHorizontalBarIsTheVerticalOneTurned) {
  auto bar = Bar(R"(<scrollbar name="v" style="scrollbar" vertical="0" size="300" maxvalue="100" value="50">)"
                 R"(<position><x>100</x><y>40</y></position></scrollbar>)");
  ASSERT_TRUE(bar);
  // A quarter turn takes local y to screen x. The second arrow at local y 134 + 8 = 142 lands at
  // 100 + 142 = 242, and the first at 100 - 142 = -42. The coordinates pass through a rotation,
  // hence the tolerance in the comparisons.
  EXPECT_FLOAT_EQ(*bar->GetRoot()->GetNode()->GetRotation(), -1.5707964f);
  const Vector3f arrow = bar->GetArrow2()->GetWorldPosition();
  EXPECT_NEAR(arrow.x, 242.0f, 0.001f);
  EXPECT_NEAR(arrow.y, 40.0f, 0.001f);
  const Vector3f first = bar->GetArrow1()->GetWorldPosition();
  EXPECT_NEAR(first.x, -42.0f, 0.001f);
  // The second arrow's looks are the first's upside down.
  EXPECT_FALSE(bar->GetArrow1()->GetNode()->GetVisualProperties()->flipvertical);
  EXPECT_TRUE(bar->GetArrow2()->GetNode()->GetVisualProperties()->flipvertical);
  // The tags match the direction in which an arrow moves the value: -1 towards 0, 1 towards the
  // range.
  EXPECT_EQ(bar->GetArrow1()->GetTag(), -1);
  EXPECT_EQ(bar->GetArrow2()->GetTag(), 1);
}

TEST_F(GUIScrollBar, TheComponentsAreNamedAfterTheBarAndLeadToIt) {
  auto bar = Bar(R"(<scrollbar name="v" style="scrollbar" size="200"/>)");
  ASSERT_TRUE(bar);
  for (const char* name : {"v_root", "v_layer", "v_arrow1", "v_arrow2", "v_cursor"}) {
    SCOPED_TRACE(name);
    IntrusivePtr<GUIComponent> component = Find(name);
    ASSERT_TRUE(component);
    EXPECT_EQ(component->GetWidget(), bar.get());
    EXPECT_EQ(component->GetType(), 0);
  }
  EXPECT_EQ(bar->GetRoot()->GetParent(), Find("holder").get());
  EXPECT_EQ(bar->GetDragLayer()->GetParent(), bar->GetRoot().get());
  // The drag layer covers 10000 by 10000 pixels, so it must stay disabled until a drag starts, or
  // it would take the pointer from whatever lies beneath it.
  EXPECT_FALSE(bar->GetDragLayer()->IsEnabled());
  EXPECT_EQ(bar->GetDragLayer()->GetCursor(), 0);
  EXPECT_EQ(Hit(bar->GetDragLayer()), std::pair(10000, 10000));
  EXPECT_EQ(bar->GetDragLayer()->GetNode()->GetLayer(), 100);
  EXPECT_EQ(bar->GetKind(), 6);
  EXPECT_EQ(bar->GetScreen(), screen.get());
  EXPECT_TRUE(WidgetFactory::Instance().Knows("scrollbar"));
}

TEST_F(GUIScrollBar, BuildSliderStretchesTheCentreBetweenTheCaps) {
  const IntrusivePtr<GUIScrollbarStyle> style = GUIStyleManager::Instance().GetScrollbarStyle("scrollbar");
  ASSERT_TRUE(style);
  struct Case {
    const char* name;
    bool highlighted;
    float length;
    float built;
    std::vector<Piece> pieces;
  };
  // The caps pivot on the edges that meet the centre: the top on its lower edge, the bottom on its upper.
  const Case cases[] = {
      {"normal, 42",
       false,
       42.0f,
       42.0f,
       {{-15.0f, -0.01f, 6.0f, 6.0f, 6.0f},
        {0.0f, 0.0f, 31.0f, 31.0f, 15.5f},
        {15.0f, -0.01f, 6.0f, 6.0f, 0.0f}}},
      {"highlighted, 42: one texel row",
       true,
       42.0f,
       42.0f,
       {{-15.0f, -0.01f, 6.0f, 6.0f, 6.0f},
        {0.0f, 0.0f, 30.0f, 1.0f, 0.5f},
        {15.0f, -0.01f, 6.0f, 6.0f, 0.0f}}},
      {"normal, 12.7: d is whole",
       false,
       12.7f,
       12.7f,
       {{0.0f, -0.01f, 6.0f, 6.0f, 0.0f}, {0.0f, -0.01f, 6.0f, 6.0f, 6.0f}, {0.0f, 0.0f, 1.0f, 1.0f, 0.5f}}},
      {"normal, 5: raised",
       false,
       5.0f,
       12.0f,
       {{0.0f, -0.01f, 6.0f, 6.0f, 0.0f}, {0.0f, -0.01f, 6.0f, 6.0f, 6.0f}, {0.0f, 0.0f, 1.0f, 1.0f, 0.5f}}},
      {"highlighted, 5: no centre",
       true,
       5.0f,
       12.0f,
       {{0.0f, -0.01f, 6.0f, 6.0f, 0.0f}, {0.0f, -0.01f, 6.0f, 6.0f, 6.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr<SceneNode> slider;
    // BuildSlider takes the length by reference and may raise it, so a copy is passed and checked
    // afterwards against the built length.
    float length = c.length;
    GUIScrollbarStyle::BuildSlider(c.highlighted ? style->cursorHighlighted : style->cursor, slider, length);
    ASSERT_TRUE(slider);
    EXPECT_TRUE(slider->IsVivid());
    EXPECT_EQ(length, c.built);
    EXPECT_EQ(PiecesOf(*slider), c.pieces);
  }
}

// The track of a 200-pixel bar is 168, which gives 174. After SetSize(100) it is 68, which gives
// 74, so a change of size has to reach the background as well.
TEST_F(GUIScrollBar, TheBackgroundIsDrawnSixLongerThanTheTrack) {
  auto bar = Bar(R"(<scrollbar name="v" style="scrollbar" size="200"/>)");
  ASSERT_TRUE(bar);
  ASSERT_TRUE(bar->GetBackground());
  const VisualProperties& looks = *bar->GetBackground()->GetVisualProperties();
  // Fill type 1: the texture spans the drawn length, pivot in the middle.
  EXPECT_EQ(looks.boundheight, 174.0f);
  EXPECT_EQ(looks.height, 174.0f);
  EXPECT_EQ(looks.anchory, 87.0f);
  EXPECT_EQ(bar->GetBackground()->GetParentNode(), bar->GetRoot()->GetNode().get());
  bar->SetSize(100.0f);
  EXPECT_EQ(bar->GetBackground()->GetVisualProperties()->boundheight, 74.0f);
}

TEST_F(GUIScrollBar, SetValueClampsAndPlacesTheSliderWithoutCallingBack) {
  auto bar = FreeHundred();
  ASSERT_TRUE(bar);
  bar->SetCallback(&CountCall);
  ASSERT_EQ(bar->GetTrackLength(), 200.0f);
  ASSERT_EQ(bar->GetCursorLength(), 100.0f);
  struct Case {
    int32_t value;
    int32_t stored;
    float y;
    float indicator;
  };
  // The slider's centre runs over the 100 free pixels from -50 to 50, so y = -50 + 10 * value: 3
  // gives -20. The indicator starts at -100 and is y + 100 long, here 80. Values outside 0 to 10
  // are clamped before they are placed.
  const Case cases[] = {
      {5, 5, 0.0f, 100.0f},  {0, 0, -50.0f, 50.0f},  {10, 10, 50.0f, 150.0f},
      {3, 3, -20.0f, 80.0f}, {-5, 0, -50.0f, 50.0f}, {15, 10, 50.0f, 150.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    bar->SetValue(c.value, false);
    EXPECT_EQ(bar->GetValue(), c.stored);
    EXPECT_EQ(At(bar->GetCursor()), Vector3f(0.0f, c.y, -2.0f));
    // The indicator runs from the track's start to the slider's centre.
    EXPECT_EQ(bar->GetIndicator()->GetVisualProperties()->boundheight, c.indicator);
    EXPECT_EQ(bar->GetIndicator()->GetPosition()->y, -100.0f);
  }
  // The same value again changes nothing unless forced.
  bar->GetCursor()->SetPosition(0.0f, 7.0f, -2.0f);
  bar->SetValue(10, false);
  EXPECT_EQ(CursorY(*bar), 7.0f);
  // Forcing puts the slider back where its value belongs, -50 + 10 * 10 = 50, even though the
  // stored value stays the same.
  bar->SetValue(10, true);
  EXPECT_EQ(CursorY(*bar), 50.0f);
  EXPECT_EQ(calls, 0);
}

TEST_F(GUIScrollBar, RangeReappliesTheValueAndStepsAndRatioAreKeptInBounds) {
  auto bar = FreeHundred(R"(maxvalue="10" value="10")");
  ASSERT_TRUE(bar);
  // Shrinking the range pulls the value down from 10 to 4, which is again the end of the range, so
  // the slider stays at 50.
  bar->SetRange(4);
  EXPECT_EQ(bar->GetValue(), 4);
  EXPECT_EQ(CursorY(*bar), 50.0f);
  bar->GetCursor()->SetPosition(0.0f, 7.0f, -2.0f);
  // The slider was moved by hand to 7 as a marker. Setting the same range again must not lay it
  // out anew, so the marker survives.
  bar->SetRange(4);
  EXPECT_EQ(CursorY(*bar), 7.0f);
  bar->SetRange(20);
  EXPECT_EQ(bar->GetValue(), 4);
  // Value 4 of 20 is a fifth of the way: -50 + 0.2 * 100 = -30. The value is kept when the range
  // grows, and only the slider moves.
  EXPECT_EQ(CursorY(*bar), -30.0f);

  // Steps are stored as magnitudes. The smallest int32_t has no positive counterpart in that type,
  // so it becomes the largest value, where plain negation would overflow.
  const struct {
    int32_t given;
    int32_t kept;
  } steps[] = {{3, 3}, {-7, 7}, {0, 0}, {std::numeric_limits<int32_t>::min(), 2147483647}};
  for (const auto& step : steps) {
    bar->SetStep(step.given);
    bar->SetArrowStep(step.given);
    EXPECT_EQ(bar->GetStep(), step.kept);
    EXPECT_EQ(bar->GetArrowStep(), step.kept);
  }
  // Finite ratios are clamped to 0 to 1. Infinity is treated like NaN and gives 0, not the upper
  // bound.
  const struct {
    float given;
    float kept;
  } ratios[] = {{0.25f, 0.25f},
                {1.5f, 1.0f},
                {-1.0f, 0.0f},
                {std::nanf(""), 0.0f},
                {std::numeric_limits<float>::infinity(), 0.0f}};
  for (const auto& ratio : ratios) {
    bar->SetThumbRatio(ratio.given);
    EXPECT_EQ(bar->GetThumbRatio(), ratio.kept);
  }
}

TEST_F(GUIScrollBar, TheIndicatorExpiresWithItsFlagOff) {
  auto bar = FreeHundred(R"(maxvalue="10" indicator="0")");
  ASSERT_TRUE(bar);
  // The indicator is built even with its flag off. It goes at the next value change, and the bar
  // still holds the expired node, so check IsAlive and not just the pointer.
  ASSERT_TRUE(bar->GetIndicator());
  EXPECT_TRUE(bar->GetIndicator()->IsAlive());
  bar->SetValue(2, false);
  EXPECT_FALSE(bar->GetIndicator()->IsAlive());
}

TEST_F(GUIScrollBar, TheIndicatorIsBuiltAgainWhenItsFlagComesBack) {
  auto bar = FreeHundred(R"(maxvalue="10" indicator="0")");
  ASSERT_TRUE(bar);
  bar->SetValue(2, false);
  ASSERT_FALSE(bar->GetIndicator()->IsAlive());
  // The new indicator must be complete at once, with parent, length and position, without waiting
  // for another SetValue.
  bar->SetIndicatorShown(true);
  ASSERT_TRUE(bar->GetIndicator());
  EXPECT_TRUE(bar->GetIndicator()->IsAlive());
  EXPECT_EQ(bar->GetIndicator()->GetParentNode(), bar->GetRoot()->GetNode().get());
  // Value 2 of 10 puts the slider's centre at -30: the indicator is 70 long from the track's start.
  EXPECT_EQ(bar->GetIndicator()->GetVisualProperties()->boundheight, 70.0f);
  EXPECT_EQ(bar->GetIndicator()->GetPosition()->y, -100.0f);
  bar->SetValue(5, false);
  EXPECT_EQ(bar->GetIndicator()->GetVisualProperties()->boundheight, 100.0f);
}

TEST_F(GUIScrollBar, AnEmptyRangeOrNoFreeLengthKeepsTheSliderAtTheStart) {
  struct Case {
    const char* attributes;
    float y;
  };
  // A range of 0 or less leaves the slider at the start, -50. With a factor of 1 the slider fills
  // the track of 200, so its centre can only be 0. Dividing by the empty range or by the free
  // length would fail in these cases.
  const Case cases[] = {
      {R"(maxvalue="0" cursorfactor="0.5")", -50.0f},
      {R"(maxvalue="-3" cursorfactor="0.5")", -50.0f},
      {R"(maxvalue="10" cursorfactor="1")", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto bar = Bar(std::string(R"(<scrollbar name="v" style="scrollbar" size="232" )") + c.attributes + "/>");
    ASSERT_TRUE(bar);
    bar->SetCallback(&CountCall);
    bar->SetValue(5, true);
    EXPECT_EQ(CursorY(*bar), c.y);
    // In the last case the range is 10 and the 5 above was stored, so the value is set back to 0
    // before the moves are checked.
    bar->SetValue(0, true);
    bar->MoveCursorTo(0, 60, false);
    bar->MoveCursorTo(0, 60, true);
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_EQ(CursorY(*bar), c.y);
    EXPECT_EQ(calls, 0);
  }
  auto bar = FreeHundred(R"(maxvalue="-3")");
  EXPECT_EQ(bar->GetRange(), 0);
  EXPECT_EQ(bar->GetValue(), 0);
}

TEST_F(GUIScrollBar, AHugeRangeStaysFiniteAndInRange) {
  // As a float, 2147483647 rounds up to 2147483648, which no int32_t can hold. Converting a
  // position back to a value therefore needs a bound, and a negative result below would show that
  // it is missing.
  auto bar = FreeHundred(R"(maxvalue="2147483647" value="2147483647")");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetValue(), 2147483647);
  EXPECT_NEAR(CursorY(*bar), 50.0f, 0.01f);
  bar->SetCallback(&CountCall);
  // The point -40 is 10 of the 100 free pixels from the start, well away from both ends, so the
  // value must drop below the maximum.
  bar->MoveCursorTo(0, -40, false);
  EXPECT_GE(bar->GetValue(), 0);
  EXPECT_LT(bar->GetValue(), 2147483647);
  bar->MoveCursorTo(0, 400, true);
  EXPECT_LE(bar->GetValue(), 2147483647);
  EXPECT_TRUE(std::isfinite(CursorY(*bar)));
  EXPECT_EQ(calls, 2);
}

TEST_F(GUIScrollBar, BadNumbersGiveSafeValues) {
  const char* attributes[] = {"size", "maxvalue", "value", "cursorfactor", "pagestep", "arrowstep"};
  const char* texts[] = {"abc", "-5", "1e40", "nan"};
  for (const char* attribute : attributes) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(attribute) + "=" + text);
      // Good defaults come first, and the bad text then replaces the entry of the same key.
      // Appending it to the element instead would repeat size or maxvalue, and XML forbids
      // duplicate attributes.
      std::map<std::string, std::string> given = {{"size", "200"}, {"maxvalue", "10"}};
      given[attribute] = text;
      std::string element = R"(<scrollbar name="v" style="scrollbar")";
      for (const auto& [key, value] : given) element += " " + key + "=\"" + value + "\"";
      auto bar = Bar(element + "/>");
      ASSERT_TRUE(bar);
      EXPECT_TRUE(std::isfinite(bar->GetSize()));
      EXPECT_GE(bar->GetRange(), 0);
      EXPECT_GE(bar->GetValue(), 0);
      EXPECT_LE(bar->GetValue(), bar->GetRange());
      EXPECT_GE(bar->GetStep(), 0);
      EXPECT_GE(bar->GetArrowStep(), 0);
      EXPECT_GE(bar->GetThumbRatio(), 0.0f);
      EXPECT_LE(bar->GetThumbRatio(), 1.0f);
      // The bar is moved with both settings of the last argument, so a bad number that got through
      // the setup would show up as a slider position that is not finite or a value above the
      // range.
      bar->MoveCursorTo(0, 30, false);
      bar->MoveCursorTo(0, -30, true);
      EXPECT_TRUE(std::isfinite(CursorY(*bar)));
      EXPECT_LE(bar->GetValue(), bar->GetRange());
    }
  }
  // Sizes 0 and negative lay out an empty track.
  for (float size : {0.0f, -50.0f}) {
    auto bar = FreeHundred();
    bar->SetSize(size);
    EXPECT_EQ(bar->GetTrackLength(), 0.0f);
    EXPECT_FALSE(bar->GetCursor()->IsVisible());
    bar->MoveCursorTo(0, 30, true);
    EXPECT_EQ(bar->GetValue(), 0);
  }
}

TEST_F(GUIScrollBar, TheCodeConstructorBuildsAndRegistersTheBar) {
  PushHolder("");
  auto bar = MakeIntrusive<::qlx::GUIScrollBar>(*Find("holder"), "scrollbar", true, 232.0f, &CountCall);
  ASSERT_TRUE(bar->GetRoot());
  // A bar made in code has no name, so its component names consist of the suffix alone.
  EXPECT_EQ(bar->GetRoot()->GetName(), "_root");
  EXPECT_EQ(bar->GetSize(), 232.0f);
  EXPECT_EQ(bar->GetRange(), 1);
  EXPECT_EQ(bar->GetStep(), 6);
  EXPECT_EQ(bar->GetArrowStep(), 1);
  EXPECT_TRUE(bar->IsClickAsPageStep());
  ASSERT_EQ(screen->GetWidgets().size(), 1u);
  EXPECT_EQ(screen->GetWidgets()[0].get(), bar.get());
  bar->SetHint(u"tip");
  EXPECT_EQ(bar->GetRoot()->GetHint(), u"tip");
  bar->SetVisible(false);
  EXPECT_FALSE(bar->GetRoot()->IsVisible());
  // One page of 6 from 0 is clamped to the range of 1 and calls back once. Hiding the bar just
  // before does not stop a direct move.
  bar->MoveCursorTo(0, 1000, true);
  EXPECT_EQ(bar->GetValue(), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastValue, 1);
}

// Through the real input dispatch.

TEST_F(GUIScrollBar, ArrowClicksStepPlayTheClickAndCallBackOnce) {
  auto bar = Bar(R"(<scrollbar name="v" style="scrollbar" size="200" maxvalue="10" arrowstep="2"/>)");
  ASSERT_TRUE(bar);
  bar->SetCallback(&CountCall);
  sounds->played.clear();
  // The lower arrow sits at y 92.
  script->Run({Frame(0, 92), Frame(0, 92, true), Frame(0, 92)});
  EXPECT_EQ(bar->GetValue(), 2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"/sound/mouseover.ogg", kClickSound}));
  script->Run({Frame(0, -92), Frame(0, -92, true), Frame(0, -92)});
  EXPECT_EQ(bar->GetValue(), 0);
  EXPECT_EQ(calls, 2);
}

TEST_F(GUIScrollBar, HoldingAnArrowRepeatsTheStep) {
  auto bar = Bar(R"(<scrollbar name="v" style="scrollbar" size="200" maxvalue="10"/>)");
  ASSERT_TRUE(bar);
  bar->SetCallback(&CountCall);
  script->Run(Frame(0, 92));
  // Repeats after 600 ms and again 200 ms later; the release clicks once more.
  script->Run(Frame(0, 92, true).Times(60));
  EXPECT_EQ(bar->GetValue(), 2);
  script->Run(Frame(0, 92));
  // The release adds a step to the two repeats, so three steps make three calls.
  EXPECT_EQ(bar->GetValue(), 3);
  EXPECT_EQ(calls, 3);
}

TEST_F(GUIScrollBar, TrackClicksPageOrGoToTheNearestValue) {
  struct Case {
    const char* attributes;
    int32_t y;
    int32_t value;
  };
  // Slider 42 long at -63 for value 0; 12.6 pixels per value.
  const Case cases[] = {
      {R"(pagestep="3")", 70, 3},           {"", 70, 6},
      {R"(click_as_pagestep="0")", 0, 5},   {R"(click_as_pagestep="0")", 10, 6},
      {R"(click_as_pagestep="0")", 80, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attributes) + " y " + std::to_string(c.y));
    auto bar = Bar(std::string(R"(<scrollbar name="v" style="scrollbar" size="200" maxvalue="10" )"
                               R"(cursorfactor="0.25" )") +
                   c.attributes + "/>");
    ASSERT_TRUE(bar);
    bar->SetCallback(&CountCall);
    calls = 0;
    script->Run({Frame(0, c.y), Frame(0, c.y, true), Frame(0, c.y)});
    EXPECT_EQ(bar->GetValue(), c.value);
    EXPECT_EQ(calls, 1);
    // The screens are popped after a case so that no earlier bar is left to take the next one's
    // pointer input.
    GUIManager::Instance().PopAllScreens();
  }
}

TEST_F(GUIScrollBar, AStepThatChangesNothingAtTheEndDoesNotCallBack) {
  auto bar = Bar(R"(<scrollbar name="v" style="scrollbar" size="200" maxvalue="10" value="10"/>)");
  ASSERT_TRUE(bar);
  bar->SetCallback(&CountCall);
  sounds->played.clear();
  // The lower arrow at y 92: the value is already at the end, the click still sounds.
  script->Run({Frame(0, 92), Frame(0, 92, true), Frame(0, 92)});
  EXPECT_EQ(bar->GetValue(), 10);
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"/sound/mouseover.ogg", kClickSound}));
  // A page towards the end, far below the track.
  bar->MoveCursorTo(0, 1000, true);
  EXPECT_EQ(bar->GetValue(), 10);
  // Neither the arrow nor the page changed the value, so no call has come, although the arrow
  // click did play its sound.
  EXPECT_EQ(calls, 0);
  // The upper arrow does step and call back.
  script->Run({Frame(0, -92), Frame(0, -92, true), Frame(0, -92)});
  EXPECT_EQ(bar->GetValue(), 9);
  EXPECT_EQ(calls, 1);
}

TEST_F(GUIScrollBar, ATrackClickAfterADragIgnoresTheOldGrab) {
  auto bar = Bar(R"(<scrollbar name="v" style="scrollbar" size="200" maxvalue="10" cursorfactor="0.25" )"
                 R"(click_as_pagestep="0"/>)");
  ASSERT_TRUE(bar);
  bar->SetCallback(&CountCall);
  // The slider's middle is at -63 for value 0; it is taken 13 pixels below and let go in place.
  script->Run({Frame(0, -50), Frame(0, -50, true)});
  EXPECT_TRUE(bar->IsActive());
  // The grab offset is the pointer's distance from the slider's middle, -50 + 63 = 13. Keeping it
  // through the drag prevents the slider from jumping to centre itself under the pointer.
  EXPECT_EQ(bar->GetGrabOffset(), 13.0f);
  script->Run(Frame(0, -50));
  EXPECT_FALSE(bar->IsActive());
  EXPECT_EQ(bar->GetGrabOffset(), 0.0f);
  EXPECT_EQ(bar->GetValue(), 0);
  // A track click at y 10 goes to value 6, as on a bar never dragged.
  script->Run({Frame(0, 10), Frame(0, 10, true), Frame(0, 10)});
  // A leftover offset of 13 would give (10 - 13 + 63) / 12.6 = 4.8 and so value 5. The single call
  // counted below also shows that letting the slider go in place reported nothing.
  EXPECT_EQ(bar->GetValue(), 6);
  EXPECT_EQ(calls, 1);
}

TEST_F(GUIScrollBar, SettingTheBarInactiveEndsTheGrab) {
  auto bar = Bar(R"(<scrollbar name="v" style="scrollbar" size="200" maxvalue="10" cursorfactor="0.25"/>)");
  ASSERT_TRUE(bar);
  script->Run({Frame(0, -50), Frame(0, -50, true)});
  ASSERT_EQ(bar->GetGrabOffset(), 13.0f);
  // The button is still down here, so it is SetActive itself, not a release, that has to clear the
  // offset.
  bar->SetActive(false);
  EXPECT_EQ(bar->GetGrabOffset(), 0.0f);
}

TEST_F(GUIScrollBar, DraggingTheSliderFollowsThePointerFarOutsideTheBar) {
  auto bar = Bar(R"(<scrollbar name="v" style="scrollbar" size="200" maxvalue="10" cursorfactor="0.25">)"
                 R"(<position><x>100</x><y>50</y></position></scrollbar>)");
  ASSERT_TRUE(bar);
  bar->SetCallback(&CountCall);
  // The slider's middle is at (100, -13); it is taken 3 pixels below.
  script->Run({Frame(100, -10), Frame(100, -10, true)});
  EXPECT_TRUE(bar->IsActive());
  // From now on the large layer receives the pointer, which lets the drag go on far outside the
  // bar.
  EXPECT_TRUE(bar->GetDragLayer()->IsEnabled());
  EXPECT_EQ(bar->GetGrabOffset(), 3.0f);
  EXPECT_TRUE(ShowsHighlightedSlider(*bar->GetCursor()));
  script->Run(Frame(400, 30, true));
  // Relative to the bar the pointer is at 30 - 50 = -20, less the grab offset -23. That gives (-23
  // + 63) / 12.6 = 3.2, so value 3. The x of 400 plays no part on a vertical bar.
  EXPECT_EQ(bar->GetValue(), 3);
  script->Run(Frame(400, 900, true));
  EXPECT_EQ(bar->GetValue(), 10);
  // Still highlighted while dragged, away from the slider.
  EXPECT_TRUE(ShowsHighlightedSlider(*bar->GetCursor()));
  script->Run(Frame(-300, -900, true));
  EXPECT_EQ(bar->GetValue(), 0);
  EXPECT_EQ(lastValue, 0);
  script->Run(Frame(-300, -900));
  EXPECT_FALSE(bar->IsActive());
  EXPECT_FALSE(bar->GetDragLayer()->IsEnabled());
  EXPECT_FALSE(ShowsHighlightedSlider(*bar->GetCursor()));
  EXPECT_EQ(bar->GetValue(), 0);
  // The drag passed through 3, 10 and 0, one call for each. The release at the same point changes
  // nothing and adds none.
  EXPECT_EQ(calls, 3);
}

TEST_F(GUIScrollBar, TheHorizontalBarTakesThePointersX) {
  auto bar = Bar(R"(<scrollbar name="v" style="scrollbar" vertical="0" size="300" maxvalue="100" value="50" )"
                 R"(indicator="0"/>)");
  ASSERT_TRUE(bar);
  bar->SetCallback(&CountCall);
  // The arrows at x -142 and 142; the 12-pixel slider in the middle.
  script->Run({Frame(142, 0), Frame(142, 0, true), Frame(142, 0)});
  EXPECT_EQ(bar->GetValue(), 51);
  script->Run({Frame(100, 0), Frame(100, 0, true), Frame(100, 0)});
  EXPECT_EQ(bar->GetValue(), 57);
  bar->SetValue(50, false);
  script->Run({Frame(1, 0), Frame(1, 0, true)});
  EXPECT_TRUE(bar->IsActive());
  EXPECT_EQ(bar->GetGrabOffset(), 1.0f);
  script->Run({Frame(500, 300, true), Frame(500, 300)});
  EXPECT_EQ(bar->GetValue(), 100);
  EXPECT_FALSE(ShowsHighlightedSlider(*bar->GetCursor()));
  // At value 100 the slider's centre is half the free length from the middle, 256 / 2 = 128. The
  // pointer's y of 300 has no effect.
  EXPECT_NEAR(bar->GetCursor()->GetWorldPosition().x, 128.0f, 0.001f);
}

}  // namespace
}  // namespace qlx::test::gui_scroll_bar_test
