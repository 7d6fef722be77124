/*
 * Checks the content and geometry of the tournament bracket without drawing it. Build turns a
 * tournament and the viewer's nick into frames, headers and place boxes, TreeBounds measures them,
 * and BracketGeometry keeps the tree in place while it is dragged, scrolled or opened at a saved
 * position. The mouse tests go the other way, from a point on the screen to a match and a side.
 * Screen positions count from the centre with y growing downwards, and a tag is the round times
 * 10000 plus the match index.
 */
#include "client/social/tournament/BracketLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "client/gui/FormatDateTimeText.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/Match.h"
#include "game/model/Tournament.h"
#include "tests/client/social/tournament/TournamentTestData.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::bracket_layout_test {
namespace {

using Layout = qlx::BracketLayout;
using V = Vector2<float>;

class BracketLayoutTest : public testing::Test {
 protected:
  ScopedTokenLocalizer texts{{
      {u"tournament.round", u"Round "},
      {u"tournament.place", u"Place "},
      {u"tournament.battletime", u"Battle: "},
      {u"tournament.undef", u"not set"},
      {u"tournament.matchresult1", u"R1"},
      {u"tournament.matchresult4", u"R4"},
  }};

  // Round 0 decided (4/1), round 1 open: Alpha–Dave in slot 2, Carol–Erin without slot.
  static Tournament Eight() {
    // Each side is a nick index and a result, with an optional slot after the two sides: {0, 4},
    // {7, 1} is Alpha1 with 4 against Hal8 with 1. The winners 0, 3, 2 and 4 make up round 1 in
    // that order.
    return MakeTestTournament({"Alpha1", "Bravo2", "Carol3", "Dave4", "Erin5", "Frank6", "Gus7", "Hal8"},
                              {{{{0, 4}, {7, 1}}, {{3, 4}, {6, 1}}, {{2, 4}, {5, 1}}, {{4, 4}, {1, 1}}},
                               {{{0, 0}, {3, 0}, 2}, {{2, 0}, {4, 0}}}});
  }

  // A geometry whose tree has the given size, bounds as the build aligns them.
  static BracketGeometry WithTree(float width, float height) {
    // The view comes from the reference size; the bounds set here are centred on x 0 with the top
    // at y 0, the form TreeBounds gives.
    BracketGeometry g = BracketGeometry::ForReference(1280, 1024);
    g.treeMin = {-width / 2, 0};
    g.treeMax = {width / 2, height};
    return g;
  }
};

using BracketLayout = BracketLayoutTest;

TEST_F(BracketLayout, FramesTagsStatesColoursAndHints) {
  const Tournament t = Eight();
  // Dave4 is the viewer, side 0 of frame 1 and side 1 of frame 10000. That turns the first frame
  // yellow and, in the second, the caption of side 1.
  const BracketContent c = Layout::Build(t, "Dave4");
  ASSERT_EQ(c.frames.size(), 6u);
  const std::string slot2 = WideToUtf8(FormatDateTimeText(t.GetRoundStartTime(1, 2)));
  const struct {
    // Columns are 240 apart and rows 68, so tag 10001, round 1 and match 1, lies at (240, 68).
    int32_t tag;
    float x;
    float y;
    int32_t state;
    uint32_t colour;
    const char* hint;
    const char* suffix1;
    uint32_t caption2;
  } rows[] = {
      {0, 0, 0, 2, 0xFFDDDD22, "Alpha1: #{^100}R4\nHal8: #{^100}R1", "#{^160}#{friendunit}", 0xFFFFFFFF},
      {1, 0, 68, 2, 0xFFFFFF00, "Dave4: #{^100}R4\nGus7: #{^100}R1", "#{^160}#{friendunit}", 0xFFFFFFFF},
      {2, 0, 136, 2, 0xFFDDDD22, "Carol3: #{^100}R4\nFrank6: #{^100}R1", "#{^160}#{friendunit}", 0xFFFFFFFF},
      {3, 0, 204, 2, 0xFFDDDD22, "Erin5: #{^100}R4\nBravo2: #{^100}R1", "#{^160}#{friendunit}", 0xFFFFFFFF},
      {10000, 240, 0, 0, 0xFFDDDDDD, "", "", 0xFFFFFF00},
      {10001, 240, 68, 0, 0xFF888888, "Battle: not set", "", 0xFFFFFFFF},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& f = c.frames[i];
    const auto& row = rows[i];
    SCOPED_TRACE(row.tag);
    EXPECT_EQ(f.tag, row.tag);
    EXPECT_EQ(f.position, (V{row.x, row.y}));
    EXPECT_EQ(f.state, row.state);
    EXPECT_EQ(f.colour, row.colour);
    EXPECT_EQ(WideToUtf8(f.resultCaption), WideToUtf8(ResultLabelCaptions[static_cast<size_t>(row.state)]));
    if (row.tag == 10000)
      EXPECT_EQ(WideToUtf8(f.hint), "Battle: " + slot2);
    else
      EXPECT_EQ(WideToUtf8(f.hint), row.hint);
    EXPECT_EQ(WideToUtf8(f.slots[0].suffix), row.suffix1);
    EXPECT_EQ(f.slots[1].captionColour, row.caption2);
  }
  EXPECT_EQ(WideToUtf8(c.frames[0].slots[1].suffix), "#{^160}#{lost16}");
}

TEST_F(BracketLayout, RedFrameWithoutAdvanceAndEmptyOrOutsideSlots) {
  Tournament t =
      MakeTestTournament({"A", "B"}, {{{{0, 1}, {1, 2}}, {{0, 0}, {500, 0}, 9}, {{-7, 0}, {-1, 0}}}, {}});
  const BracketContent c = Layout::Build(t, "A");
  ASSERT_EQ(c.frames.size(), 3u);
  // The match has results 1 and 2, but round 1 is empty and nobody advances, which gives state 1
  // and the red frame.
  EXPECT_EQ(c.frames[0].state, 1);
  EXPECT_EQ(c.frames[0].colour, 0xFFBB0000u);
  EXPECT_EQ(WideToUtf8(c.frames[0].resultCaption), "#{!0xFFFF0000}#{btn_cancel}");
  EXPECT_TRUE(c.frames[1].slots[0].present);
  EXPECT_FALSE(c.frames[1].slots[1].present);                  // index 500
  EXPECT_EQ(WideToUtf8(c.frames[1].hint), "Battle: not set");  // slot 9 is none
  EXPECT_FALSE(c.frames[2].slots[0].present || c.frames[2].slots[1].present);
  ASSERT_EQ(c.headers.size(), 2u);  // a round without matches keeps its header
  EXPECT_TRUE(c.places.empty());
}

TEST_F(BracketLayout, HeadersAndPlaceBoxes) {
  Tournament t = Eight();
  t.settings.prizeStuff = {3, 99};  // the second place is outside the list
  // Index 3 is Dave4, who gets the box for place 1; 99 gets none. The box lies below the two
  // matches of the last round, at y 2 * 68 = 136.
  BracketContent c = Layout::Build(t, "");
  ASSERT_EQ(c.headers.size(), 2u);
  EXPECT_EQ(c.headers[1].position, (V{240, 0}));
  EXPECT_EQ(WideToUtf8(c.headers[1].title), "Round 2");
  EXPECT_EQ(WideToUtf8(c.headers[0].time), "05/03/2024 - 06/03/2024");
  ASSERT_EQ(c.places.size(), 1u);
  EXPECT_EQ(c.places[0].position, (V{240, 136}));
  EXPECT_EQ(WideToUtf8(c.places[0].title), "Place 1");
  EXPECT_EQ(c.places[0].nick, "Dave4");
  t.settings.prizeStuff = {-1, 0};
  c = Layout::Build(t, "");
  ASSERT_EQ(c.places.size(), 1u);
  // The missing first place does not move the second up: its row stays 68 lower, at 136 + 68 =
  // 204.
  EXPECT_EQ(c.places[0].position, (V{240, 204}));
  EXPECT_EQ(WideToUtf8(c.places[0].title), "Place 2");
}

// A tree larger than the view must cover it and a smaller one must stay inside, so one far-off
// saved position ends at opposite edges: at width 2000 the left edge lands on 605 - 2000 = -1395,
// at width 500 on -630. A saved x of 0 counts as nothing saved, so the y of 5 is ignored and both
// trees end with their top at -387.
TEST_F(BracketLayout, InitialPositionPutsTheTreeAgainstTheRightEdges) {
  // View: x -630..605, y -387..447 for 1280 x 1024.
  const struct {
    const char* what;
    float width;
    float height;
    V saved;
    V min;  // tree min on screen after the clamp
  } cases[] = {
      {"wider and taller: right edge, top edge", 2000, 1500, {-100000, 100000}, {605 - 2000, -387}},
      {"narrower and lower: left edge, bottom edge", 500, 300, {-100000, 100000}, {-630, 447 - 300}},
      {"x 0, narrow: far up then clamped to the top", 500, 300, {0, 5}, {-630, -387}},
      {"x 0, wide: far down then clamped to the top", 2000, 1500, {0, 5}, {605 - 2000, -387}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const BracketGeometry g = WithTree(c.width, c.height);
    const Vector2<int32_t> saved{static_cast<int32_t>(c.saved.x), static_cast<int32_t>(c.saved.y)};
    const V p = g.Clamp(g.InitialPosition(saved));
    EXPECT_FLOAT_EQ(p.x + g.treeMin.x, c.min.x);
    EXPECT_FLOAT_EQ(p.y + g.treeMin.y, c.min.y);
  }
  const BracketGeometry g = WithTree(100, 100);
  // An x other than 0 is taken as saved and comes back unchanged; keeping the tree in view is left
  // to Clamp.
  EXPECT_EQ(g.InitialPosition({-20, 30}), (V{-20, 30}));
}

TEST_F(BracketLayout, RandomDragsAndWheelTurnsKeepTheClamp) {
  std::mt19937 random(7);
  // The sizes cover a tree that fits the 1235 x 834 view, one that exceeds it on both axes, and
  // one of each mixed kind, since the clamp treats the axes separately.
  const V sizes[] = {{300, 200}, {2400, 1800}, {300, 1800}, {2400, 200}};
  for (const V& size : sizes) {
    SCOPED_TRACE(size.x);
    const BracketGeometry g = WithTree(size.x, size.y);
    V p = g.Clamp(g.InitialPosition({-100000, 100000}));
    std::uniform_int_distribution<int32_t> drag(-400, 400);
    std::uniform_int_distribution<int32_t> wheel(-3, 3);
    for (int32_t step = 0; step < 500; ++step) {
      if (step % 2 == 0)
        p += V{static_cast<float>(drag(random)), static_cast<float>(drag(random))};
      else
        p.y += 68.0f * static_cast<float>(wheel(random));
      p = g.Clamp(p);
      for (int axis = 0; axis < 2; ++axis) {
        const float low = p[axis] + g.treeMin[axis];
        const float high = p[axis] + g.treeMax[axis];
        if (g.Slack()[axis] >= 0) {  // inside the view
          ASSERT_GE(low, g.viewMin[axis]);
          ASSERT_LE(high, g.viewMax[axis]);
        } else {  // no margin inside the view
          ASSERT_LE(low, g.viewMin[axis]);
          ASSERT_GE(high, g.viewMax[axis]);
        }
      }
    }
  }
}

TEST_F(BracketLayout, ScrollBarRule) {
  // View height 834.
  const struct {
    float height;
    bool shown;
    int32_t range;
  } cases[] = {{834, false, 0}, {839, false, 5}, {839.5f, true, 5}, {1500, true, 666}};
  // The range is the overflow in whole units: 1500 - 834 = 666, and 5.5 is cut to 5. The bar
  // appears once the overflow exceeds 5, so 839 has a range of 5 and still no bar.
  for (const auto& c : cases) {
    const BracketGeometry g = WithTree(300, c.height);
    EXPECT_EQ(g.ScrollBarShown(), c.shown) << c.height;
    EXPECT_EQ(g.ScrollBarRange(), c.range) << c.height;
  }
  const BracketGeometry g = WithTree(300, 1500);
  EXPECT_FLOAT_EQ(g.ThumbRatio(), 834.0f / 1500.0f);
  EXPECT_FLOAT_EQ(WithTree(300, 100).ThumbRatio(), 1.0f);
  // Positions beyond either end give the ends of the range once clamped.
  EXPECT_EQ(g.ScrollBarValue(g.Clamp({0, 5000})), 0);
  EXPECT_EQ(g.ScrollBarValue(g.Clamp({0, -5000})), 666);
  // Top on the view's top is 0; the scroll value round-trips through the tree's y.
  for (int32_t value : {0, 100, 666}) {
    // At 666 the tree's top is at -387 - 666 = -1053 and its bottom at -1053 + 1500 = 447, the
    // view's lower edge.
    const V p = g.Clamp({0, g.TreeYForScrollValue(value)});
    EXPECT_EQ(g.ScrollBarValue(p), value);
  }
}

TEST_F(BracketLayout, ShowMatchDelta) {
  const BracketGeometry g = WithTree(300, 300);  // view x -630..605, y -387..447
  const struct {
    V frame;
    V delta;
  } cases[] = {
      {{0, 0}, {0, 0}},     {{-600, 0}, {90, 0}}, {{590, 0}, {-105, 0}},
      {{0, -400}, {0, 47}}, {{0, 430}, {0, -17}}, {{700, 500}, {-215, -87}},
  };
  // The delta brings the point to 120 from the sides and 34 from the top and bottom, half a column
  // and half a row: 590 - 105 = 485 = 605 - 120, and 430 - 17 = 413 = 447 - 34. A point already
  // within those margins is not moved.
  for (const auto& c : cases) EXPECT_EQ(g.ShowMatchDelta(c.frame), c.delta) << c.frame.x << "," << c.frame.y;
}

TEST_F(BracketLayout, MouseAndDragArea) {
  // The size is cut to whole numbers before it is halved: 1280.9 gives 640 and 700 - 640 = 60,
  // where halving first would leave 59.55.
  EXPECT_EQ(Layout::MousePosition(700, 500, 1280.9f, 1024.9f), (Vector2<int32_t>{60, -12}));
  EXPECT_EQ(Layout::MousePosition(0, 0, 1281, 1025), (Vector2<int32_t>{-640, -512}));
  const BracketGeometry g = BracketGeometry::ForReference(1280, 1024);
  EXPECT_TRUE(g.InDragArea({0, -447}));  // header row
  EXPECT_FALSE(g.InDragArea({0, -448}));
  EXPECT_FALSE(g.InDragArea({606, 0}));  // the scroll bar's room
  EXPECT_TRUE(g.InDragArea({605, 447}));
}

TEST_F(BracketLayout, DoubleClickOutcomes) {
  const Tournament t = Eight();
  const V p{100, 50};  // the frame's centre on the screen
  const struct {
    const char* what;
    bool moderator;
    int32_t tag;
    int32_t x;
    int32_t y;
    BracketClick action;
    const char* nick;
  } cases[] = {
      {"under the header", true, 10000, 100, -453, BracketClick::kNothing, ""},
      {"in the bottom margin", true, 10000, 100, 453, BracketClick::kNothing, ""},
      {"left edge of a last-round frame", true, 10001, 19, 50, BracketClick::kPanel, ""},
      {"left edge, not a moderator", false, 10000, 19, 40, BracketClick::kWhois, "Alpha1"},
      {"left edge of an earlier round", true, 1, 19, 40, BracketClick::kWhois, "Dave4"},
      {"upper half", false, 10000, 100, 49, BracketClick::kWhois, "Alpha1"},
      {"lower half", false, 10000, 100, 50, BracketClick::kWhois, "Dave4"},
      {"round 0 lower half", false, 1, 150, 60, BracketClick::kWhois, "Gus7"},
      {"round outside", true, 20000, 100, 50, BracketClick::kNothing, ""},
      {"match outside", false, 10005, 100, 50, BracketClick::kNothing, ""},
      {"negative tag", true, -1, 100, 50, BracketClick::kNothing, ""},
  };
  // The centre's y splits the frame: 49 is side 0, 50 already side 1. A click at x 19, 81 left of
  // the centre, opens the panel for a moderator in the last round; otherwise it asks for a nick
  // like the rest of the frame. Tags that point outside the rounds or matches give nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const BracketClickOutcome out = Layout::DoubleClick(t, c.moderator, c.tag, p, c.x, c.y, 1024);
    EXPECT_EQ(out.action, c.action);
    EXPECT_EQ(out.nick, c.nick);
    if (c.action == BracketClick::kPanel) {
      EXPECT_EQ(out.match, 1);
    }
  }
  // A match with one side: the lower half asks for side 1; an empty slot or an empty nick nothing.
  Tournament lone =
      MakeTestTournament({"Solo", ""}, {{{{0, 0}, {-1, 0}}, {{-1, 0}, {-1, 0}}, {{1, 0}, {-1, 0}}}});
  EXPECT_EQ(Layout::DoubleClick(lone, false, 0, p, 100, 80, 1024).nick, "Solo");
  EXPECT_EQ(Layout::DoubleClick(lone, false, 1, p, 100, 80, 1024).action, BracketClick::kNothing);
  // Side 0 of match 2 points to nick index 1, whose nick is empty, so the slot is filled and yet
  // there is nobody to ask for.
  EXPECT_EQ(Layout::DoubleClick(lone, false, 2, p, 100, 20, 1024).action, BracketClick::kNothing);
}

TEST_F(BracketLayout, TreeBoundsAreCentredWithTheTopOnZero) {
  const BracketContent c = Layout::Build(Eight(), "");
  V min;
  V max;
  Layout::TreeBounds(c, min, max);
  EXPECT_EQ(min, (V{-230, 0}));   // two rounds: 240 + 220 wide
  EXPECT_EQ(max, (V{230, 253}));  // four matches: 68 * 3 + 49 high
  // Both variables still hold the earlier bounds, so the zeros show that empty content overwrites
  // them.
  Layout::TreeBounds(BracketContent{}, min, max);
  EXPECT_EQ(min, (V{0, 0}));
  EXPECT_EQ(max, (V{0, 0}));
}

}  // namespace
}  // namespace qlx::test::bracket_layout_test
