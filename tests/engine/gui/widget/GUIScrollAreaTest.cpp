/*
 * Exercises a scrolling view both by direct calls and by scripted pointer input. Area loads the
 * element inside a holder and runs one more frame, since content is measured only then; BigArea
 * puts 600 × 400 content into a 300 × 200 view, which leaves 300 pixels to scroll across and 200
 * down. The area keeps the scroll positions, moves its line root by them and passes them to its
 * bars, so tests compare numbers, content edges and bar values. Change events are counted in one
 * global that SetUp resets.
 */
#include "engine/gui/widget/GUIScrollArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/Vector3f.h"
#include "engine/gui/component/WidgetFactory.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/engine/gui/widget/ScrollBarFixture.h"

namespace qlx::test::gui_scroll_area_test {
namespace {

// Global because the handler is registered as a plain function, which cannot carry state of its
// own.
int32_t changes = 0;
void CountChange(const IntrusivePtr<::qlx::GUIScrollArea>&) { ++changes; }

// A 600 × 400 quad centred on the line root's origin.
constexpr const char* kBigContent =
    R"(<component><name>big</name><type>panel</type><event><name>create</name><node>)"
    R"(<mesh width="600" height="400" color="0xFF808080"/></node></event></component>)";
// A 300 × 100 quad.
constexpr const char* kSmallContent =
    R"(<component><name>small</name><type>panel</type><event><name>create</name><node>)"
    R"(<mesh width="300" height="100" color="0xFF808080"/></node></event></component>)";

// The alias below gives this fixture the widget's name in test reports. From there on the bare
// name means the fixture, so the widget is written with its full ::qlx:: path.
class GUIScrollAreaTest : public ScrollBarFixture {
 protected:
  void SetUp() override {
    ScrollBarFixture::SetUp();
    // Tests in one process share the counter; without the reset a count would carry over into the
    // next test.
    changes = 0;
  }

  // The area "a" of a pushed holder, after a second frame has measured its content.
  IntrusivePtr<::qlx::GUIScrollArea> Area(const std::string& attributes, const std::string& children = "") {
    PushHolder(R"(<scrollarea name="a" )" + attributes + ">" + children + "</scrollarea>");
    // Without this frame the content size would still be unmeasured, and scroll limits, alignment
    // and bar visibility all depend on it.
    script->Idle();
    return DynamicPointerCast<::qlx::GUIScrollArea>(screen->FindBaseObject("a", nullptr));
  }
  // A 300 × 200 view over 600 × 400 content.
  IntrusivePtr<::qlx::GUIScrollArea> BigArea(const std::string& more = "", const std::string& children = "") {
    // Extra children go in front of the content, so position or autoscroll elements can be passed
    // the same way as for Area.
    return Area(R"(width="300" height="200" )" + more, children + kBigContent);
  }

  // The content's left and top edges on the screen.
  static float ContentLeft(const ::qlx::GUIScrollArea& area) {
    // The offset is the content's left edge seen from the line root. The 600-wide quad is centred
    // there, so its offset is -300; unscrolled, the line root stands at x 150 and the edge at 150
    // - 300 = -150, the view's left side.
    return area.GetLineRoot()->GetWorldPosition().x + static_cast<float>(area.GetContentOffsetX());
  }
  static float ContentTop(const ::qlx::GUIScrollArea& area) {
    return area.GetLineRoot()->GetWorldPosition().y + static_cast<float>(area.GetContentOffsetY());
  }
};

using GUIScrollArea = GUIScrollAreaTest;

// With no attributes the view is 0 × 0 and empty, so every value here is a default. An alignment
// of -1 means that none was given, which differs from 0 for centre.
TEST_F(GUIScrollArea, DefaultsAndParts) {
  auto area = Area("");
  ASSERT_TRUE(area);
  EXPECT_EQ(area->GetKind(), 8);
  EXPECT_EQ(area->GetWidth(), 0);
  EXPECT_EQ(area->GetHeight(), 0);
  EXPECT_EQ(area->GetBackgroundColor(), 0x55004488u);
  EXPECT_EQ(area->GetWheelStep(), 10);
  EXPECT_EQ(area->GetHorizontalAlign(), -1);
  EXPECT_EQ(area->GetVerticalAlign(), -1);
  EXPECT_FALSE(area->GetVerticalAutoScroll().on);
  EXPECT_EQ(area->GetVerticalAutoScroll().hitArea, 50.0f);
  EXPECT_EQ(area->GetVerticalAutoScroll().speed, 80.0f);
  EXPECT_EQ(area->GetHorizontalBarOffset(), 2.0f);
  EXPECT_EQ(area->GetVerticalBarOffset(), 2.0f);
  EXPECT_TRUE(area->WantsHorizontalBar());
  EXPECT_TRUE(area->WantsVerticalBar());
  EXPECT_FALSE(area->GetPanelNode());
  EXPECT_EQ(area->GetUserValue(), 0);
  // Both parts name the area as their widget, which ties a component hit by input back to its
  // area.
  for (const char* name : {"a_root", "a_layer"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Find(name));
    EXPECT_EQ(Find(name)->GetWidget(), area.get());
  }
  EXPECT_EQ(Find("a_cliproot"), area->GetClipRoot());
  EXPECT_EQ(Find("a_lineroot"), area->GetLineRoot());
  // The nesting matters: the clip root stays put and cuts, while the line root inside it is moved
  // to scroll. Were the two swapped, the clip would travel with the content.
  EXPECT_EQ(area->GetClipRoot()->GetParent(), area->GetRoot().get());
  EXPECT_EQ(area->GetLineRoot()->GetParent(), area->GetClipRoot().get());
  EXPECT_EQ(area->GetLineRoot()->GetPosition().z, -0.5f);
  EXPECT_EQ(area->GetDragLayer()->GetPosition(), Vector3f(0.0f, 0.0f, -10000.0f));
  // The layer is off until a drag starts and is switched on for its duration.
  EXPECT_FALSE(area->GetDragLayer()->IsEnabled());
  EXPECT_EQ(area->GetDragLayer()->GetCursor(), 0);
  EXPECT_EQ(area->GetDragLayer()->GetNode()->GetLayer(), 100);
  ASSERT_TRUE(area->GetVerticalBar());
  ASSERT_TRUE(area->GetHorizontalBar());
  EXPECT_EQ(area->GetVerticalBar()->GetName(), "a_scrollbar_v");
  EXPECT_EQ(area->GetHorizontalBar()->GetName(), "a_scrollbar_h");
  // The user value tells the two bars apart: 0 for the vertical one, 1 for the horizontal. The
  // shared change handler relies on it.
  EXPECT_EQ(area->GetVerticalBar()->GetUserValue(), 0);
  EXPECT_EQ(area->GetHorizontalBar()->GetUserValue(), 1);
  EXPECT_TRUE(area->GetVerticalBar()->IsVertical());
  EXPECT_FALSE(area->GetHorizontalBar()->IsVertical());
  EXPECT_EQ(area->GetVerticalBar()->GetOwner(), area->GetRoot().get());
  // Nothing to scroll: both bars hidden.
  EXPECT_FALSE(area->GetVerticalBar()->IsVisible());
  EXPECT_FALSE(area->GetHorizontalBar()->IsVisible());
  EXPECT_TRUE(WidgetFactory::Instance().Knows("scrollarea"));
}

// An empty attribute keeps its default, while text that is no number becomes 0:
// scrollbar_offset_v="abc" gives 0, not 2. In the corner case 100.7 + 100 is cut to 200, and the
// corners win over width="10". The shares of one half give 400 × 300.
TEST_F(GUIScrollArea, LayoutValues) {
  struct Case {
    const char* attributes;
    const char* children;
    int32_t width;
    int32_t height;
    uint32_t background;
    int32_t wheel;
    int32_t horizontalAlign;
    int32_t verticalAlign;
    bool verticalBar;
    bool horizontalBar;
    float offsetH;
    float offsetV;
  };
  const Case cases[] = {
      {R"(width="%0.5" height="%0.5")", "", 400, 300, 0x55004488u, 10, -1, -1, true, true, 2.0f, 2.0f},
      {R"(bgcolor="0xFF112233" wheel_step="25")", "", 0, 0, 0xFF112233u, 25, -1, -1, true, true, 2.0f, 2.0f},
      {R"(bgcolor="" wheel_step="" horizontalalign="right" verticalalign="bottom")", "", 0, 0, 0x55004488u,
       10, 2, 4, true, true, 2.0f, 2.0f},
      {R"(horizontalalign="center" verticalalign="" scrollbar_v="0" scrollbar_h="")", "", 0, 0, 0x55004488u,
       10, 0, -1, false, true, 2.0f, 2.0f},
      {R"(scrollbar_h="no" scrollbar_offset_h="5" scrollbar_offset_v="abc")", "", 0, 0, 0x55004488u, 10, -1,
       -1, true, false, 5.0f, 0.0f},
      // A corner pair gives the size, truncated.
      {R"(width="10")",
       "<lefttop><x>-100</x><y>-50</y></lefttop><rightbottom><x>100.7</x><y>50</y></rightbottom>", 200, 100,
       0x55004488u, 10, -1, -1, true, true, 2.0f, 2.0f},
      // One corner and the size.
      {R"(width="40" height="20")", "<topleft><x>10</x><y>10</y></topleft>", 40, 20, 0x55004488u, 10, -1, -1,
       true, true, 2.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto area = Area(c.attributes, c.children);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetWidth(), c.width);
    EXPECT_EQ(area->GetHeight(), c.height);
    EXPECT_EQ(area->GetBackgroundColor(), c.background);
    EXPECT_EQ(area->GetWheelStep(), c.wheel);
    EXPECT_EQ(area->GetHorizontalAlign(), c.horizontalAlign);
    EXPECT_EQ(area->GetVerticalAlign(), c.verticalAlign);
    // A bar that is switched off does not exist at all, so its pointer is null rather than its
    // node hidden.
    EXPECT_EQ(static_cast<bool>(area->GetVerticalBar()), c.verticalBar);
    EXPECT_EQ(static_cast<bool>(area->GetHorizontalBar()), c.horizontalBar);
    EXPECT_EQ(area->GetHorizontalBarOffset(), c.offsetH);
    EXPECT_EQ(area->GetVerticalBarOffset(), c.offsetV);
  }
  // The root is the middle of the view. Corners at y -50 and 30 put it at -10.
  auto cornered =
      Area("", "<lefttop><x>-100</x><y>-50</y></lefttop><rightbottom><x>100</x><y>30</y></rightbottom>");
  EXPECT_EQ(cornered->GetRoot()->GetPosition(), Vector3f(0.0f, -10.0f, 0.0f));
  // With one corner and a size, half the size is added to the corner: 10 + 20 = 30 and 10 + 10 =
  // 20.
  auto placed = Area(R"(width="40" height="20")", "<topleft><x>10</x><y>10</y></topleft>");
  EXPECT_EQ(placed->GetRoot()->GetPosition(), Vector3f(30.0f, 20.0f, 0.0f));
  auto off = Area(R"(enable="0" visible="0")");
  EXPECT_FALSE(off->GetRoot()->IsEnabled());
  EXPECT_FALSE(off->GetRoot()->IsVisible());
}

// A missing or empty attribute keeps the default of 50 or 80. Given numbers are held between 1 and
// 1000000000: 0.5, -3 and nan all become 1, and 1e40 ends at the upper limit.
TEST_F(GUIScrollArea, AutoScrollValuesBelowOneBecomeOne) {
  struct Case {
    const char* child;
    bool horizontal;
    float hitArea;
    float speed;
  };
  const Case cases[] = {
      {"<autoscroll_v/>", false, 50.0f, 80.0f},
      {R"(<autoscroll_h hitarea="0.5" speed="-3"/>)", true, 1.0f, 1.0f},
      {R"(<autoscroll_v hitarea="30" speed=""/>)", false, 30.0f, 80.0f},
      {R"(<autoscroll_h hitarea="nan" speed="1e40"/>)", true, 1.0f, 1000000000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    auto area = Area("", c.child);
    ASSERT_TRUE(area);
    // Picks the axis the element names, so that the other axis can be checked to stay off.
    const auto& on = c.horizontal ? area->GetHorizontalAutoScroll() : area->GetVerticalAutoScroll();
    const auto& off = c.horizontal ? area->GetVerticalAutoScroll() : area->GetHorizontalAutoScroll();
    EXPECT_TRUE(on.on);
    EXPECT_EQ(on.hitArea, c.hitArea);
    EXPECT_EQ(on.speed, c.speed);
    EXPECT_FALSE(off.on);
  }
}

// The spare room is 400 - 300 = 100 across and 200 - 100 = 100 down. Centre adds half of it to the
// view's corner, -200 + 50 = -150; right and bottom add all of it.
TEST_F(GUIScrollArea, SmallContentIsPlacedByTheAlignmentAndNeverScrolls) {
  struct Case {
    const char* attributes;
    float left;
    float top;
  };
  // Content 300 × 100 in a 400 × 200 view whose corner is (-200, -100).
  const Case cases[] = {
      {R"(horizontalalign="center")", -150.0f, -100.0f}, {R"(horizontalalign="right")", -100.0f, -100.0f},
      {R"(horizontalalign="left")", -200.0f, -100.0f},   {"", -200.0f, -100.0f},
      {R"(verticalalign="bottom")", -200.0f, 0.0f},      {R"(verticalalign="center")", -200.0f, -50.0f},
      {R"(verticalalign="top")", -200.0f, -100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto area = Area(std::string(R"(width="400" height="200" )") + c.attributes, kSmallContent);
    ASSERT_TRUE(area);
    // Asserted first, since the edges below mean nothing if the content has not been measured.
    ASSERT_EQ(area->GetContentWidth(), 300);
    EXPECT_EQ(ContentLeft(*area), c.left);
    EXPECT_EQ(ContentTop(*area), c.top);
    // Content that fits has a scroll range of 0, so the request is clamped away and the aligned
    // position must not shift.
    area->ScrollHorizontal(30);
    area->ScrollVertical(30);
    EXPECT_EQ(area->GetHorizontalScroll(), 0);
    EXPECT_EQ(area->GetVerticalScroll(), 0);
    EXPECT_EQ(ContentLeft(*area), c.left);
    EXPECT_EQ(ContentTop(*area), c.top);
    EXPECT_FALSE(area->GetVerticalBar()->IsVisible());
    EXPECT_FALSE(area->GetHorizontalBar()->IsVisible());
  }
}

// The argument is an absolute position, not a distance, and is clamped to content minus view: 600
// - 300 = 300 and 400 - 200 = 200. A scroll of 120 moves the left edge from -150 to -270, and -20
// becomes 0.
TEST_F(GUIScrollArea, ScrollingMovesTheContentAndIsClamped) {
  auto area = BigArea();
  ASSERT_TRUE(area);
  EXPECT_EQ(area->GetContentWidth(), 600);
  EXPECT_EQ(area->GetContentHeight(), 400);
  EXPECT_EQ(ContentLeft(*area), -150.0f);
  EXPECT_EQ(ContentTop(*area), -100.0f);
  area->ScrollHorizontal(120);
  area->ScrollVertical(-20);
  EXPECT_EQ(ContentLeft(*area), -270.0f);
  EXPECT_EQ(ContentTop(*area), -100.0f);
  area->ScrollHorizontal(5000);
  area->ScrollVertical(5000);
  EXPECT_EQ(area->GetHorizontalScroll(), 300);
  EXPECT_EQ(area->GetVerticalScroll(), 200);
  EXPECT_EQ(ContentLeft(*area), -450.0f);
  EXPECT_EQ(ContentTop(*area), -300.0f);
  // The bars receive the clamped position, not the 5000 that was asked for.
  EXPECT_EQ(area->GetVerticalBar()->GetValue(), 200);
  EXPECT_EQ(area->GetHorizontalBar()->GetValue(), 300);
}

TEST_F(GUIScrollArea, ClearRemovesTheContentAndResetsTheScrolls) {
  auto area = BigArea();
  ASSERT_TRUE(area);
  area->ScrollHorizontal(50);
  area->ScrollVertical(80);
  area->Clear();
  EXPECT_TRUE(area->GetLineRoot()->GetChildren().empty());
  // The content has to leave the screen's lookup too, not just the line root.
  EXPECT_FALSE(Find("big"));
  EXPECT_EQ(area->GetHorizontalScroll(), 0);
  EXPECT_EQ(area->GetVerticalScroll(), 0);
  EXPECT_EQ(area->GetContentWidth(), 0);
  EXPECT_EQ(area->GetContentHeight(), 0);
  EXPECT_EQ(area->GetContentOffsetX(), 0);
  EXPECT_TRUE(area->IsContentDirty());
  // Clearing only marks the content as changed; the next frame measures the empty content, drops
  // the mark and hides the bars.
  script->Idle();
  EXPECT_FALSE(area->IsContentDirty());
  EXPECT_FALSE(area->GetVerticalBar()->IsVisible());
}

TEST_F(GUIScrollArea, ContentSizeTakesTheMargins) {
  auto area =
      Area(R"(width="100" height="100")",
           R"(<component><name>c</name><type>panel</type><event><name>create</name><node>)"
           R"(<mesh width="300" height="100" color="0xFF808080"/><position><x>10</x><y>20</y></position>)"
           R"(</node></event></component>)");
  ASSERT_TRUE(area);
  // The 300 × 100 quad is centred on (10, 20), so its edges are 10 - 150 = -140 and 20 - 50 = -30.
  EXPECT_EQ(area->GetContentOffsetX(), -140);
  EXPECT_EQ(area->GetContentOffsetY(), -30);
  EXPECT_EQ(area->GetContentWidth(), 300);
  // The margins are left, top, right and bottom. The first two push the offset outwards, -140 - 5
  // and -30 - 6; the size grows by both sides, 300 + 5 + 7 = 312 and 100 + 6 + 8 = 114.
  area->UpdateContentSize(5, 6, 7, 8, true);
  EXPECT_EQ(area->GetContentOffsetX(), -145);
  EXPECT_EQ(area->GetContentOffsetY(), -36);
  EXPECT_EQ(area->GetContentWidth(), 312);
  EXPECT_EQ(area->GetContentHeight(), 114);
  // The content's margin corner sits at the view's corner.
  EXPECT_EQ(ContentLeft(*area), -50.0f);
  EXPECT_EQ(ContentTop(*area), -50.0f);
}

TEST_F(GUIScrollArea, TheBarsFollowTheOverflow) {
  auto area = BigArea(R"(scrollbar_offset_v="10")");
  ASSERT_TRUE(area);
  const ::qlx::GUIScrollBar& v = *area->GetVerticalBar();
  const ::qlx::GUIScrollBar& h = *area->GetHorizontalBar();
  EXPECT_TRUE(v.IsVisible());
  // A page step is the view's own extent and the range is the overflow, 400 - 200 = 200. The thumb
  // ratio is view over content, 200 / 400.
  EXPECT_EQ(v.GetStep(), 200);
  EXPECT_EQ(v.GetArrowStep(), 20);
  EXPECT_EQ(v.GetRange(), 200);
  EXPECT_EQ(v.GetSize(), 200.0f);
  EXPECT_EQ(v.GetThumbRatio(), 0.5f);
  // Half the view's width, 150, plus the offset of 10, plus 8. The horizontal bar sits at half the
  // height, 100, plus the default offset of 2 and the same 8.
  EXPECT_EQ(v.GetRoot()->GetPosition(), Vector3f(168.0f, 0.0f, -100.0f));
  EXPECT_TRUE(h.IsVisible());
  EXPECT_EQ(h.GetStep(), 300);
  EXPECT_EQ(h.GetArrowStep(), 20);
  EXPECT_EQ(h.GetRange(), 300);
  EXPECT_EQ(h.GetSize(), 300.0f);
  EXPECT_EQ(h.GetThumbRatio(), 0.5f);
  EXPECT_EQ(h.GetRoot()->GetPosition(), Vector3f(0.0f, 110.0f, -100.0f));

  // Thumb ratios change only by more than 0.01.
  area->UpdateContentSize(0, 0, 5, 0, true);
  EXPECT_EQ(h.GetRange(), 305);
  EXPECT_EQ(h.GetThumbRatio(), 0.5f);
  // The earlier margin gave 300 / 605, about 0.496, too close to 0.5 to be taken. Margins replace
  // each other instead of adding up: the content is now 600 + 150 = 750 wide, and 300 / 750 = 0.4.
  area->UpdateContentSize(0, 0, 150, 0, true);
  EXPECT_FLOAT_EQ(h.GetThumbRatio(), 0.4f);

  // An overflow below one pixel hides the bar and sets it to 0.
  area->ScrollVertical(100);
  ASSERT_EQ(v.GetValue(), 100);
  // The view becomes as high as the content, so the overflow is 0 and the value of 100 has nothing
  // left to point at.
  area->SetSize(300, 400, false);
  EXPECT_FALSE(v.IsVisible());
  EXPECT_EQ(v.GetValue(), 0);
  // One pixel of overflow is enough to bring the bar back.
  area->SetSize(300, 399, false);
  EXPECT_TRUE(v.IsVisible());
  EXPECT_EQ(v.GetRange(), 1);
  EXPECT_EQ(v.GetSize(), 399.0f);
}

// What counts is the position after clamping. The request for 500 arrives while the scroll is
// already at its limit of 200, so it changes nothing and fires nothing, just like the repeated 50.
TEST_F(GUIScrollArea, ChangeFiresOncePerRealChange) {
  auto area = BigArea();
  ASSERT_TRUE(area);
  area->SetHandler(11, &CountChange);
  const struct {
    int32_t request;
    int32_t scroll;
    int32_t changes;
  } steps[] = {{50, 50, 1}, {50, 50, 1}, {1000, 200, 2}, {500, 200, 2}, {-5, 0, 3}};
  for (const auto& step : steps) {
    area->ScrollVertical(step.request);
    EXPECT_EQ(area->GetVerticalScroll(), step.scroll);
    EXPECT_EQ(changes, step.changes);
  }
  // No expectation follows these two calls; they only have to return.
  area->SetHandler(26, &CountChange);
  area->SetHandler(-1, &CountChange);
}

TEST_F(GUIScrollArea, BarsAndAreaFollowEachOtherByUserValue) {
  auto area = BigArea();
  ASSERT_TRUE(area);
  // The test passes the bar to the change handler itself. That handler is static and gets nothing
  // but the bar, so area and axis both have to be found from it; the unchanged horizontal scroll
  // shows that the right axis was picked.
  area->GetVerticalBar()->SetValue(120, false);
  ::qlx::GUIScrollArea::OnBarChange(area->GetVerticalBar());
  EXPECT_EQ(area->GetVerticalScroll(), 120);
  EXPECT_EQ(area->GetHorizontalScroll(), 0);
  area->GetHorizontalBar()->SetValue(70, false);
  ::qlx::GUIScrollArea::OnBarChange(area->GetHorizontalBar());
  EXPECT_EQ(area->GetHorizontalScroll(), 70);
  EXPECT_EQ(area->GetVerticalScroll(), 120);
  area->ScrollVertical(30);
  EXPECT_EQ(area->GetVerticalBar()->GetValue(), 30);
  area->CreateVerticalScrollBar(false);
  EXPECT_FALSE(area->GetVerticalBar());
  // The drag layer, the clip root and the horizontal bar are left.
  EXPECT_EQ(area->GetRoot()->GetChildren().size(), 3u);
  // Scrolling has to work without a bar to update, since the pointer is null from here on.
  area->ScrollVertical(60);
  EXPECT_EQ(area->GetVerticalScroll(), 60);
}

TEST_F(GUIScrollArea, SizeBuildsTheBackgroundAndTheClip) {
  auto area = BigArea(R"(bgcolor="0x80102030")", R"(<panel name="box" width="10" height="4"/>)");
  ASSERT_TRUE(area);
  // Kept for the whole test, so the old node stays alive and comparing addresses reliably tells a
  // reused background from a new one.
  const IntrusivePtr<SceneNode> background = area->GetBackgroundNode();
  ASSERT_TRUE(background);
  EXPECT_EQ(background->GetVisualProperties()->boundwidth, 300.0f);
  EXPECT_EQ(background->GetVisualProperties()->boundheight, 200.0f);
  EXPECT_EQ(background->GetVisualProperties()->color[0], 0x80102030u);
  EXPECT_EQ(background->GetPosition()->z, 1.0f);
  EXPECT_EQ(background->GetParentNode(), area->GetRoot()->GetNode().get());
  ASSERT_TRUE(area->GetPanelNode());
  Vector2f min;
  Vector2f max;
  // The panel is 10 wide at design size, and that is added to the view: 300 + 10 = 310.
  area->GetPanelNode()->GetBounds(min, max, true, false);
  // The view plus the panel's extra width.
  EXPECT_EQ(max.x - min.x, 310.0f);
  EXPECT_EQ(area->GetRoot()->GetWidth(), 300);
  EXPECT_EQ(area->GetRoot()->GetHeight(), 200);

  // An unchanged size keeps the background; the same size with true as the last argument builds a
  // new one.
  area->SetSize(300, 200, false);
  EXPECT_EQ(area->GetBackgroundNode(), background);
  area->SetSize(300, 200, true);
  EXPECT_NE(area->GetBackgroundNode(), background);
  area->SetSize(100, 50, false);
  EXPECT_EQ(area->GetBackgroundNode()->GetVisualProperties()->boundwidth, 100.0f);
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  // Measured relative to the clip root itself, so the 100 × 50 view gives a rectangle around the
  // origin, from (-50, -25) to (50, 25).
  area->GetClipRoot()->GetNode()->GetEffectiveClipRect(x1, y1, x2, y2, area->GetClipRoot()->GetNode().get());
  EXPECT_EQ(std::vector<float>({x1, y1, x2, y2}), std::vector<float>({-50.0f, -25.0f, 50.0f, 25.0f}));
  // Negative sizes are raised to 0 before anything is built from them.
  area->SetSize(-5, -7, false);
  EXPECT_EQ(area->GetWidth(), 0);
  EXPECT_EQ(area->GetHeight(), 0);
}

TEST_F(GUIScrollArea, HidingEndsADrag) {
  auto area = BigArea();
  ASSERT_TRUE(area);
  area->SetActive(true);
  EXPECT_TRUE(area->IsActive());
  EXPECT_TRUE(area->GetDragLayer()->IsEnabled());
  EXPECT_TRUE(screen->IsAnyWidgetActive());
  // If the drag survived, the enabled layer would go on taking pointer moves for an area that can
  // no longer be seen.
  area->SetVisible(false);
  EXPECT_FALSE(area->IsActive());
  EXPECT_FALSE(area->GetDragLayer()->IsEnabled());
  EXPECT_EQ(screen->GetRequestedCursor(), 0);
}

// Pairs each attribute with each text and gives the same text to the autoscroll values. Expected
// results are ranges, not numbers, because the view differs from case to case: a huge height, for
// example, can exceed the content and leave no scroll range.
TEST_F(GUIScrollArea, BadValuesGiveSafeResults) {
  const char* attributes[] = {"width",  "height", "wheel_step", "scrollbar_offset_h", "scrollbar_offset_v",
                              "bgcolor"};
  const char* texts[] = {"abc", "-5", "1e40", "nan"};
  for (const char* attribute : attributes) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(attribute) + "=" + text);
      auto area = Area(
          std::string(attribute) + "=\"" + text + "\"",
          std::string(kBigContent) + R"(<autoscroll_v hitarea=")" + text + R"(" speed=")" + text + R"("/>)");
      ASSERT_TRUE(area);
      EXPECT_GE(area->GetWidth(), 0);
      EXPECT_GE(area->GetHeight(), 0);
      EXPECT_TRUE(std::isfinite(area->GetHorizontalBarOffset()));
      EXPECT_TRUE(std::isfinite(area->GetVerticalBarOffset()));
      EXPECT_GE(area->GetVerticalAutoScroll().hitArea, 1.0f);
      EXPECT_GE(area->GetVerticalAutoScroll().speed, 1.0f);
      area->ScrollVertical(2147483647);
      // The smallest int32_t is written as a subtraction because the literal 2147483648 does not
      // fit in an int. Both extremes must be clamped without overflowing.
      area->ScrollHorizontal(-2147483647 - 1);
      EXPECT_GE(area->GetVerticalScroll(), 0);
      EXPECT_EQ(area->GetHorizontalScroll(), 0);
      EXPECT_TRUE(std::isfinite(area->GetLineRoot()->GetPosition().y));
      // Turns the wheel both ways so that an extreme wheel step is really applied to the scroll
      // position.
      script->Run({Frame(0, 0).Wheel(1), Frame(0, 0).Wheel(-1)});
    }
  }
  // Empty content in a 0 × 0 view.
  auto empty = Area("");
  // View and content are both 0 here, so a ratio of view over content would be 0 / 0.
  empty->UpdateContentSize(0, 0, 0, 0, true);
  empty->ScrollVertical(10);
  empty->ScrollHorizontal(10);
  EXPECT_EQ(empty->GetVerticalScroll(), 0);
  EXPECT_EQ(empty->GetContentWidth(), 0);
  EXPECT_FALSE(empty->GetVerticalBar()->IsVisible());
  // A press, a move and a release on a view without extent; running through is all that is asked.
  script->Run({Frame(0, 0), Frame(0, 0, true), Frame(5, 5, true), Frame(5, 5)});
}

// Through the real input dispatch; the 300 × 200 view's corners are (-150, -100) and (150, 100).

TEST_F(GUIScrollArea, AWheelNotchScrollsByTheWheelStepAndStopsAtTheTop) {
  auto area = BigArea();
  ASSERT_TRUE(area);
  // Starting from 15, a notch up subtracts 10 and leaves 5. The next one would reach -5 and is
  // held at 0; a notch down adds 10 again.
  area->ScrollVertical(15);
  script->Run(Frame(0, 0).Wheel(1));
  EXPECT_EQ(area->GetVerticalScroll(), 5);
  script->Run(Frame(0, 0).Wheel(1));
  EXPECT_EQ(area->GetVerticalScroll(), 0);
  script->Run(Frame(0, 0).Wheel(-1));
  EXPECT_EQ(area->GetVerticalScroll(), 10);
}

// The content follows the pointer, so the scroll moves the other way: 20 pixels left and 30 up
// turn 100 and 100 into 120 and 130. The far move asks for 600 and -300, which are clamped to 300
// and 0.
TEST_F(GUIScrollArea, DraggingTheContentScrollsAgainstThePointer) {
  auto area = BigArea();
  ASSERT_TRUE(area);
  area->ScrollHorizontal(100);
  area->ScrollVertical(100);
  script->Run({Frame(0, 0), Frame(0, 0, true)});
  EXPECT_TRUE(area->IsActive());
  script->Run(Frame(-20, -30, true));
  EXPECT_EQ(area->GetHorizontalScroll(), 120);
  EXPECT_EQ(area->GetVerticalScroll(), 130);
  EXPECT_EQ(Mouse().GetCursorId(), 2);
  // Far outside the area the drag layer still takes the moves.
  script->Run(Frame(-500, 400, true));
  EXPECT_EQ(area->GetHorizontalScroll(), 300);
  EXPECT_EQ(area->GetVerticalScroll(), 0);
  // The button is released far outside the view and still has to end the drag and restore the
  // cursor.
  script->Run(Frame(-500, 400));
  EXPECT_FALSE(area->IsActive());
  EXPECT_EQ(Mouse().GetCursorId(), 0);
}

TEST_F(GUIScrollArea, TheBarsScrollTheArea) {
  auto area = BigArea();
  ASSERT_TRUE(area);
  // The vertical bar stands at x 160; its lower arrow at y 92.
  script->Run({Frame(160, 92), Frame(160, 92, true), Frame(160, 92)});
  // One click is one arrow step of 20. The area stays inactive, so a press on a bar does not also
  // start dragging the content.
  EXPECT_EQ(area->GetVerticalScroll(), 20);
  EXPECT_FALSE(area->IsActive());
}

TEST_F(GUIScrollArea, AutoScrollIsProportionalInsideTheEdgeZone) {
  auto area = BigArea(R"(scrollbar_v="0")", "<autoscroll_v/>");
  ASSERT_TRUE(area);
  // 25 pixels from the bottom: 40 pixels a second; 63 frames are 1008 ms.
  script->Run(Frame(0, 75).Times(63));
  // The zone is 50 deep and the full speed 80: (50 - 25) / 50 × 80 = 40. A 16 ms frame moves only
  // 0.64 pixels, so fractions have to be carried from frame to frame; cutting each one off would
  // never scroll at all.
  EXPECT_EQ(area->GetVerticalScroll(), 40);
  // 10 pixels from the bottom: 64 pixels a second.
  script->Run(Frame(0, 90).Times(63));
  EXPECT_EQ(area->GetVerticalScroll(), 104);
  // Any button stops it at once.
  script->Run(Frame(0, 90, false, true).Times(30));
  EXPECT_EQ(area->GetVerticalScroll(), 104);
  // A finger stops it as a button does, even though it is away from the pointer that rests in the
  // zone.
  script->Run(Frame(0, 90).Finger(300, 300).Times(30));
  EXPECT_EQ(area->GetVerticalScroll(), 104);
  // Near the top it scrolls back up; outside the area nothing moves.
  script->Run(Frame(0, -75).Times(63));
  EXPECT_EQ(area->GetVerticalScroll(), 64);
  // The height lies in the lower zone, but x 200 is past the view's right edge at 150.
  script->Run(Frame(200, 90).Times(63));
  EXPECT_EQ(area->GetVerticalScroll(), 64);
}

TEST_F(GUIScrollArea, AnOffCentreAreaAutoScrollsInItsOwnEdgeZone) {
  auto area = BigArea("", "<autoscroll_v/><position><x>200</x><y>100</y></position>");
  ASSERT_TRUE(area);
  float x = 0.0f;
  float y = 0.0f;
  area->GetCorner(x, y);
  // Position minus half the size: 200 - 150 = 50 and 100 - 100 = 0.
  EXPECT_EQ(std::vector<float>({x, y}), std::vector<float>({50.0f, 0.0f}));
  area->GetCentre(x, y);
  EXPECT_EQ(std::vector<float>({x, y}), std::vector<float>({350.0f, 200.0f}));
  // This spot scrolls a centred area but lies left of this one, whose left edge is at 50. The
  // second spot is 25 pixels above the real lower edge at 200 and gives the same 40 pixels as in
  // the centred case.
  script->Run(Frame(0, 75).Times(63));
  EXPECT_EQ(area->GetVerticalScroll(), 0);
  script->Run(Frame(200, 175).Times(63));
  EXPECT_EQ(area->GetVerticalScroll(), 40);
}

}  // namespace
}  // namespace qlx::test::gui_scroll_area_test
