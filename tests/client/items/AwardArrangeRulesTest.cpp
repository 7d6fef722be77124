/*
 * Checks the calculations behind the award arranging screen on plain values, without any GUI.
 * Icons are laid out in rows in a holder 640 wide, seen through a window 320 high that reaches
 * from -160 to 160. Layout results are icon centres, with x measured from the middle of the holder
 * and y growing downwards. The remaining tests cover the scroll bar, the search for the nearest
 * drop target, the sort order and the packing of held awards.
 */
#include "client/items/AwardArrangeRules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ClanMedal.h"

namespace qlx::test::award_arrange_rules_test {
namespace {

// The part of a layout result that the tests compare; the defaulted == lets whole vectors be
// checked at once.
struct Placed {
  float x;
  float y;
  bool operator==(const Placed&) const = default;
};

std::vector<Placed> Layout(const std::vector<AwardRowItem>& items) {
  std::vector<Placed> out;
  for (const AwardRowPlace& place : LayoutAwardRows(items)) out.push_back({place.x, place.y});
  return out;
}

// Lets the test library print a position in a failure message. It is found through the type of its
// argument, so it must stay in the namespace of Placed.
void PrintTo(const Placed& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }

TEST(LayoutAwardRows, RowsBreakAtGapsAndWidthAndAreCentred) {
  struct Case {
    const char* name;
    // An item is its order, width and height. A jump of more than 1 between neighbouring orders
    // starts a new row, however large the jump, and so does an icon that would take the row past
    // 640.
    std::vector<AwardRowItem> items;
    // Two icons of 40 make a row 80 wide from -40 to 40, so their centres are -20 and 20. With
    // rows 60 high, the first centre is at y 30 and the next at 60 + 30 = 90.
    std::vector<Placed> expected;
  };
  const Case cases[] = {
      {"nothing placed", {}, {}},
      {"orders 0, 1, 3: rows (0, 1) and (3)",
       {{0, 40, 60}, {1, 40, 60}, {3, 40, 60}},
       {{-20, 30}, {20, 30}, {0, 90}}},
      {"orders 0, 2, 4: three rows", {{0, 40, 60}, {2, 40, 60}, {4, 40, 60}}, {{0, 30}, {0, 90}, {0, 150}}},
      {"orders 0, 2, 3: rows (0) and (2, 3)",
       {{0, 40, 60}, {2, 40, 60}, {3, 40, 60}},
       {{0, 30}, {-20, 90}, {20, 90}}},
      {"a row's y is half its tallest icon below the rows above",
       {{0, 100, 40}, {1, 100, 80}, {5, 60, 20}},
       {{-50, 40}, {50, 40}, {0, 90}}},
      {"wider than 640 wraps without a gap",
       {{0, 300, 50}, {1, 300, 50}, {2, 300, 50}},
       {{-150, 25}, {150, 25}, {0, 75}}},
      {"exactly 640 stays on one row", {{0, 320, 50}, {1, 320, 50}}, {{-160, 25}, {160, 25}}},
      {"a first order above 1 starts no empty row", {{5, 40, 60}}, {{0, 30}}},
      {"one icon wider than the holder keeps its own row", {{0, 700, 50}, {1, 40, 50}}, {{0, 25}, {0, 75}}},
      {"extreme orders", {{0, 40, 60}, {32767, 40, 60}}, {{0, 30}, {0, 90}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Layout(c.items), c.expected) << c.name;
}

TEST(LayoutAwardRows, ThreeHundredMedalsStayInsideTheRowWidth) {
  std::vector<AwardRowItem> items;
  for (int32_t i = 0; i < 300; ++i) items.push_back({i, 36, 36});
  const std::vector<AwardRowPlace> places = LayoutAwardRows(items);
  ASSERT_EQ(places.size(), 300u);
  // 17 icons of 36 fit into 640: 18 rows, the last with 11 icons.
  EXPECT_EQ(places[16].y, 18.0f);
  EXPECT_EQ(places[17].y, 54.0f);
  EXPECT_EQ(places[299].y, 17 * 36.0f + 18.0f);
  for (const AwardRowPlace& place : places) {
    // Half an icon is added on both sides because a place is a centre. A full row is 17 * 36 = 612
    // wide and so reaches from -306 to 306.
    EXPECT_GE(place.x - 18.0f, -320.0f);
    EXPECT_LE(place.x + 18.0f, 320.0f);
  }
}

TEST(AwardHolderBar, ShownOnlyAboveFivePixelsOverTheWindow) {
  struct Case {
    float height;
    bool shown;
    // The range is the height minus 320, but not below 0. It is reported even when the bar stays
    // hidden, as for 325, where it is 5.
    int32_t range;
  };
  const Case cases[] = {{0, false, 0}, {320, false, 0}, {325, false, 5}, {326, true, 6}, {640, true, 320}};
  for (const Case& c : cases) {
    const AwardHolderBar bar = AwardHolderBarFor(c.height);
    EXPECT_EQ(bar.shown, c.shown) << c.height;
    EXPECT_EQ(bar.range, c.range) << c.height;
  }
  // The thumb takes the share of the content that fits into the window.
  EXPECT_FLOAT_EQ(AwardHolderBarFor(326).thumbRatio, 320.0f / 326.0f);
  EXPECT_FLOAT_EQ(AwardHolderBarFor(640).thumbRatio, 0.5f);
}

TEST(FindDropTarget, PicksByRowThenByHorizontalDistance) {
  struct Case {
    const char* name;
    std::vector<Vector2f> positions;
    Vector2f cursor;
    int32_t index;
    // The cursor minus the target's position: (90, 60) - (100, 50) = (-10, 10). With no target,
    // both parts are 10000 and the index is -1.
    Vector2f offset;
  };
  const Case cases[] = {
      {"nothing placed", {}, {5, 5}, -1, {10000, 10000}},
      {"one placed", {{100, 50}}, {90, 60}, 0, {-10, 10}},
      {"same row: the nearer in x", {{-60, 20}, {0, 20}, {60, 20}}, {40, 25}, 2, {-20, 5}},
      {"same row within 2: the nearer in x", {{-60, 20}, {10, 21.5f}}, {0, 25}, 1, {-10, 3.5f}},
      {"nearer row wins over a nearer x", {{0, 20}, {100, 80}}, {10, 70}, 1, {-90, -10}},
      {"the first of two equal ones", {{-20, 20}, {20, 20}}, {0, 20}, 0, {20, 0}},
  };
  for (const Case& c : cases) {
    // The vertical distance decides first. If two differ by no more than 2 there, as 5 and 3.5 do,
    // they count as one row and the horizontal distance decides; on a tie the earlier target
    // stays.
    const AwardDropTarget target = FindDropTarget(c.positions, c.cursor);
    EXPECT_EQ(target.index, c.index) << c.name;
    EXPECT_FLOAT_EQ(target.offset.x, c.offset.x) << c.name;
    EXPECT_FLOAT_EQ(target.offset.y, c.offset.y) << c.name;
  }
}

TEST(ClampHolderScroll, KeepsTheContentInsideTheWindow) {
  struct Case {
    const char* name;
    float y;
    float minY;
    float maxY;
    float expectedY;
    // The distance from the content's top up to the window's top: -(y + minY) - 160. For y -240
    // and minY -100 that is 340 - 160 = 180, the full range of content 500 high. Content shorter
    // than the window gives negative values unless it touches the top.
    int32_t barValue;
  };
  // Content from minY to maxY; its height is maxY - minY.
  const Case cases[] = {
      {"tall content scrolled past its top", 0, -100, 400, -60, 0},
      {"tall content scrolled past its bottom", -400, -100, 400, -240, 180},
      {"tall content in range", -100, -100, 400, -100, 40},
      {"short content above the window", -200, -50, 50, -110, 0},
      {"short content below the window", 150, -50, 50, 110, -220},
      {"short content inside", 0, -50, 50, 0, -110},
  };
  for (const Case& c : cases) {
    // Tall content may not leave a gap at either edge: y 0 would put the top at -100, so y becomes
    // -60 and the top -160. Short content must stay wholly inside instead.
    const AwardHolderScroll result = ClampHolderScroll(c.y, c.minY, c.maxY, c.maxY - c.minY);
    EXPECT_FLOAT_EQ(result.y, c.expectedY) << c.name;
    EXPECT_EQ(result.barValue, c.barValue) << c.name;
  }
  // The way back from a bar value to y: -160 + 100 - 40 = -100, matching the case in range above.
  EXPECT_FLOAT_EQ(AwardHolderScrolledY(40, -100), -100.0f);
}

TEST(AwardArrangeOrderLess, OrderAscendingThenIdDescending) {
  const ClanMedal a(5, 0, 0, 1);
  const ClanMedal b(9, 0, 0, 1);
  const ClanMedal c(3, 0, 0, -1);
  const ClanMedal d(4, 0, 0, 0);
  // Both have order 1, so the higher id, 9, comes first.
  EXPECT_TRUE(AwardArrangeOrderLess(b, a));
  EXPECT_FALSE(AwardArrangeOrderLess(a, b));
  EXPECT_TRUE(AwardArrangeOrderLess(c, d));
  EXPECT_TRUE(AwardArrangeOrderLess(d, a));
  // A medal is not less than itself, which sorting with this function relies on.
  EXPECT_FALSE(AwardArrangeOrderLess(a, a));
}

TEST(PackAwardSlots, HeldAwardsTakeTheFirstSlotsInAwardOrder) {
  std::array<uint8_t, 18> levels{};
  // The index is the award and a level of 0 means it is not held, so a zeroed array fills no slot.
  EXPECT_EQ(PackAwardSlots(levels), std::vector<int32_t>{});
  levels[2] = 1;
  levels[7] = 4;
  EXPECT_EQ(PackAwardSlots(levels), (std::vector<int32_t>{2, 7}));
  levels[17] = 9;  // a level above 4 still counts as held
  levels[0] = 255;
  EXPECT_EQ(PackAwardSlots(levels), (std::vector<int32_t>{0, 2, 7, 17}));
}

}  // namespace
}  // namespace qlx::test::award_arrange_rules_test
