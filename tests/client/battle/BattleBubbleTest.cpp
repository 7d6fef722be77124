#include "client/battle/BattleBubble.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace qlx::test::battle_bubble_test {
namespace {

// The window of the tests: 1024 × 768, so x runs from -512 to 512 and y from -384 to 384; with the margin
// of 4 a box may span x -508 .. 508 and y -380 .. 380.
constexpr Vector2f kWindow{1024.0f, 768.0f};

TEST(BattleBubble, ShiftBringsTheBoxInsideTheWindow) {
  struct Case {
    const char* what;
    Vector2f point;
    TextBox box;  // around the point
    Vector2f shift;
  };
  // A one-line bubble as the battle builds them: the box starts at the point it marks.
  constexpr TextBox kLine{{-6.0f, -5.0f}, {206.0f, 21.0f}};
  const Case cases[] = {
      {"in the middle", {0.0f, 0.0f}, kLine, {0.0f, 0.0f}},
      {"touching the margins", {302.0f, 359.0f}, kLine, {0.0f, 0.0f}},
      {"at the right edge", {400.0f, 0.0f}, kLine, {-98.0f, 0.0f}},
      {"at the left edge", {-510.0f, 0.0f}, kLine, {8.0f, 0.0f}},
      {"left of the point, at the left edge",
       {-300.0f, 10.0f},
       {{-250.0f, -5.0f}, {-40.0f, 21.0f}},
       {42.0f, 0.0f}},
      {"above the point, at the top", {0.0f, -370.0f}, {{-100.0f, -53.0f}, {100.0f, -27.0f}}, {0.0f, 43.0f}},
      {"at the bottom", {0.0f, 370.0f}, kLine, {0.0f, -11.0f}},
      {"in the top left corner", {-511.0f, -383.0f}, kLine, {9.0f, 8.0f}},
      {"in the bottom right corner", {500.0f, 380.0f}, kLine, {-198.0f, -21.0f}},
      {"wider than the window: its left edge on the margin",
       {100.0f, 0.0f},
       {{-6.0f, -5.0f}, {1100.0f, 21.0f}},
       {-602.0f, 0.0f}},
      {"taller than the window: its top edge on the margin",
       {0.0f, 0.0f},
       {{0.0f, -10.0f}, {50.0f, 800.0f}},
       {0.0f, -370.0f}},
  };
  for (const Case& c : cases) {
    const Vector2f shift = BubbleShiftInside(kWindow, c.point, c.box);
    EXPECT_FLOAT_EQ(shift.x, c.shift.x) << c.what;
    EXPECT_FLOAT_EQ(shift.y, c.shift.y) << c.what;
  }
}

TEST(BattleBubble, ABubbleWhosePointLeavesTheWindowHides) {
  struct Case {
    const char* what;
    Vector2f point;
    bool shown;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"in the middle", {0.0f, 0.0f}, true},
      {"on the right edge", {512.0f, 0.0f}, true},
      {"in the top left corner", {-512.0f, -384.0f}, true},
      {"a pixel beyond the right edge", {513.0f, 0.0f}, false},
      {"beyond the left edge", {-700.0f, 100.0f}, false},
      {"above the window", {0.0f, -385.0f}, false},
      {"below the window", {300.0f, 500.0f}, false},
      {"not a number", {nan, 0.0f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(BubblePointInView(kWindow, c.point), c.shown) << c.what;
  // The smallest window a player may choose.
  EXPECT_TRUE(BubblePointInView(Vector2f(1024.0f, 600.0f), Vector2f(0.0f, 300.0f)));
  EXPECT_FALSE(BubblePointInView(Vector2f(1024.0f, 600.0f), Vector2f(0.0f, 301.0f)));
}

TEST(BattleBubble, ANonFinitePointOrBoxStaysWhereItIs) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const TextBox line{{0.0f, 0.0f}, {200.0f, 20.0f}};
  for (const Vector2f point : {Vector2f(nan, 0.0f), Vector2f(0.0f, inf)}) {
    const Vector2f shift = BubbleShiftInside(kWindow, point, line);
    EXPECT_EQ(shift.x + shift.y, 0.0f) << point.x << "," << point.y;
  }
  EXPECT_EQ(BubbleShiftInside(kWindow, Vector2f(500.0f, 0.0f), TextBox{{0.0f, 0.0f}, {inf, 20.0f}}).x, 0.0f);
}

// A map bubble on the player list (x 154 .. 414, y -314 .. -270 in a 1024 × 768 window) moves left of it, 4
// apart; one that would then leave the window hides.
TEST(BattleBubble, ABubbleOnThePlayerListMovesLeftOfIt) {
  struct Case {
    const char* what;
    TextBox box;
    std::optional<float> shift;
  };
  const TextBox list{{154.0f, -314.0f}, {414.0f, -270.0f}};
  const Case cases[] = {
      {"beside it", {{-200.0f, -320.0f}, {150.0f, -300.0f}}, 0.0f},
      {"below it", {{100.0f, -270.0f}, {300.0f, -250.0f}}, 0.0f},
      {"on its left end", {{-100.0f, -320.0f}, {200.0f, -300.0f}}, -50.0f},
      {"on it", {{200.0f, -300.0f}, {400.0f, -280.0f}}, -250.0f},
      {"wider than the room left of it", {{-360.0f, -300.0f}, {300.0f, -280.0f}}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(BubbleShiftLeftOf(kWindow, c.box, list), c.shift) << c.what;
}

// A map bubble (120 × 26, its foot 83 above its unit's point at 0, 0) keeps off the health bars and heads of
// the units around it (28 × 23 boxes, from 77 to 54 above each one's point): up or to a side, the fewest
// pixels, 2 apart, within the window below the top line of texts (y from -316).
TEST(BattleBubble, AMapBubbleKeepsOffOtherUnitsHealthBars) {
  struct Case {
    const char* what;
    TextBox bubble;
    std::vector<TextBox> others;
    std::optional<Vector2f> shift;
  };
  const TextBox room{{-508.0f, -316.0f}, {508.0f, 380.0f}};
  constexpr TextBox kBubble{{-60.0f, -109.0f}, {60.0f, -83.0f}};
  // The bar and head of a unit standing at x, y.
  const auto unit = [](float x, float y) { return TextBox{{x - 14.0f, y - 77.0f}, {x + 14.0f, y - 54.0f}}; };
  const Case cases[] = {
      {"none", kBubble, {}, Vector2f(0.0f, 0.0f)},
      {"a neighbour beside it", kBubble, {unit(88.0f, -32.0f)}, Vector2f(0.0f, 0.0f)},
      {"a neighbour right above: up", kBubble, {unit(0.0f, -32.0f)}, Vector2f(0.0f, -28.0f)},
      {"a neighbour above left: right", kBubble, {unit(-64.0f, -32.0f)}, Vector2f(12.0f, 0.0f)},
      {"a neighbour above right: left", kBubble, {unit(64.0f, -32.0f)}, Vector2f(-12.0f, 0.0f)},
      {"two neighbours right above: up past both",
       kBubble,
       {unit(0.0f, -32.0f), unit(0.0f, -64.0f)},
       Vector2f(0.0f, -60.0f)},
      {"under the top line: to the left, as near as the right",
       {{-60.0f, -316.0f}, {60.0f, -290.0f}},
       {unit(0.0f, -239.0f)},
       Vector2f(-76.0f, 0.0f)},
      {"as wide as the window under the top line: no move",
       {{-508.0f, -316.0f}, {508.0f, -290.0f}},
       {unit(0.0f, -239.0f)},
       std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Vector2f> shift = BubbleShiftOff(room, c.bubble, c.others);
    ASSERT_EQ(shift.has_value(), c.shift.has_value()) << c.what;
    if (!shift) continue;
    EXPECT_FLOAT_EQ(shift->x, c.shift->x) << c.what;
    EXPECT_FLOAT_EQ(shift->y, c.shift->y) << c.what;
  }
}

// A map bubble with no room above its unit below the top line (y -316 in this window) stands beside the
// unit: right of it (26 pixels from the point), level with the figure's middle (40 below the point), else
// left of it, else below its feet (83 below the point); beside it never above the top line, never past the
// bottom margin.
TEST(BattleBubble, AMapBubbleWithoutRoomAboveStandsBesideItsUnit) {
  struct Case {
    const char* what;
    Vector2f point;
    Vector2f size;
    std::optional<TextBox> stayOff;
    TextBox box;  // around the point
  };
  constexpr float kTop = -316.0f;
  constexpr Vector2f kLine{212.0f, 26.0f};
  const Case cases[] = {
      {"near the top", {0.0f, -330.0f}, kLine, std::nullopt, {{26.0f, 27.0f}, {238.0f, 53.0f}}},
      {"at the very top: below the top line",
       {-300.0f, -383.0f},
       kLine,
       std::nullopt,
       {{26.0f, 67.0f}, {238.0f, 93.0f}}},
      {"at the right edge: left of the unit",
       {400.0f, -330.0f},
       kLine,
       std::nullopt,
       {{-238.0f, 27.0f}, {-26.0f, 53.0f}}},
      {"the player list on its right: left of the unit",
       {100.0f, -330.0f},
       kLine,
       TextBox{{250.0f, -300.0f}, {500.0f, -150.0f}},
       {{-238.0f, 27.0f}, {-26.0f, 53.0f}}},
      {"the player list below its right: right of the unit",
       {100.0f, -330.0f},
       kLine,
       TextBox{{250.0f, -250.0f}, {500.0f, -150.0f}},
       {{26.0f, 27.0f}, {238.0f, 53.0f}}},
      {"room on neither side: below its feet",
       {0.0f, -330.0f},
       {1000.0f, 26.0f},
       std::nullopt,
       {{-500.0f, 83.0f}, {500.0f, 109.0f}}},
      {"at the right edge, the player list on its left and below: below the list",
       {400.0f, -330.0f},
       kLine,
       TextBox{{100.0f, -310.0f}, {380.0f, -150.0f}},
       {{-106.0f, 184.0f}, {106.0f, 210.0f}}},
      {"at the right edge, the player list left of its feet: below its feet",
       {400.0f, -330.0f},
       kLine,
       TextBox{{100.0f, -310.0f}, {280.0f, -150.0f}},
       {{-106.0f, 83.0f}, {106.0f, 109.0f}}},
      {"at the bottom: within the margin",
       {0.0f, 370.0f},
       kLine,
       std::nullopt,
       {{26.0f, -16.0f}, {238.0f, 10.0f}}},
  };
  for (const Case& c : cases) {
    const TextBox box = MapBubbleBeside(kWindow, c.point, c.size, kTop, c.stayOff);
    EXPECT_FLOAT_EQ(box.min.x, c.box.min.x) << c.what;
    EXPECT_FLOAT_EQ(box.min.y, c.box.min.y) << c.what;
    EXPECT_FLOAT_EQ(box.max.x, c.box.max.x) << c.what;
    EXPECT_FLOAT_EQ(box.max.y, c.box.max.y) << c.what;
  }
}

TEST(BattleBubble, TheBannerKeepsOffTheBubbles) {
  struct Case {
    const char* what;
    std::vector<TextBox> boxes;
    float y;
  };
  // A banner of 200 × 50 spans x -100 .. 100 and y -25 .. 25 around its middle.
  const Case cases[] = {
      {"no bubble", {}, 0.0f},
      {"a bubble beside it", {{{100.0f, -10.0f}, {300.0f, 10.0f}}}, 0.0f},
      {"a bubble touching it", {{{-300.0f, 25.0f}, {-99.0f, 45.0f}}}, 0.0f},
      {"a bubble in the middle: the upper of two as near", {{{-50.0f, -10.0f}, {50.0f, 10.0f}}}, -39.0f},
      {"a bubble below the middle: above it", {{{-150.0f, 0.0f}, {-50.0f, 30.0f}}}, -29.0f},
      {"a bubble above the middle: below it", {{{50.0f, -40.0f}, {250.0f, -5.0f}}}, 24.0f},
      {"two bubbles stacked above: below them",
       {{{-50.0f, -10.0f}, {50.0f, 10.0f}}, {{-20.0f, -60.0f}, {180.0f, -30.0f}}},
       39.0f},
      {"a bubble as tall as the window: no place, the middle", {{{-50.0f, -380.0f}, {50.0f, 370.0f}}}, 0.0f},
      {"under the top edge: below it", {{{-50.0f, -384.0f}, {50.0f, 10.0f}}}, 39.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(BannerMiddleY(kWindow, Vector2f(200.0f, 50.0f), c.boxes), c.y) << c.what;
}

}  // namespace
}  // namespace qlx::test::battle_bubble_test
