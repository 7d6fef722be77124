/*
 * Checks the lobby's input decisions as plain functions that get the current time, the previous
 * state and the geometry as arguments. Nothing is remembered between calls, so the tests pass the
 * earlier key or time in themselves. Where a result is random, a scripted generator supplies the
 * draws in order, which makes the order of calls in a test part of its expectation.
 */
#include "client/lobby/LobbyInputRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "engine/core/window/KeyCodes.h"
#include "tests/support/ScriptedRand.h"

namespace qlx::test::lobby_input_rules_test {
namespace {

TEST(LobbyInputHookRules, ReturnFiresOnItsFirstFrameOnly) {
  // Pressed in two consecutive frames, then held: one press.
  const std::vector<int32_t> frames = {0, kKeyReturn, kKeyReturn, kKeyReturn, 0, kKeyReturn};
  std::vector<bool> pressed;
  int32_t previous = 0;
  for (const int32_t key : frames) {
    pressed.push_back(ReturnPressed(key, previous));
    previous = key;
  }
  EXPECT_EQ(pressed, (std::vector<bool>{false, true, false, false, false, true}));
  EXPECT_FALSE(ReturnPressed(kKeyReturn + 1, 0));
}

// A last time of 0 counts as no tip yet, so the tip is due however early the frame is. A count of
// 1 still draws: 7 mod 1 + 1 = 1.
TEST(LobbyInputHookRules, GameTipOnTheFirstFrameAndAfterHalfAnHour) {
  const ScriptedRand rand({7, 7, 7});
  const struct {
    int64_t now;
    int64_t last;
    std::u16string count;
    bool due;
    int32_t rule;
  } cases[] = {
      {5000, 0, u"3", true, 2},                // first frame: 7 mod 3 + 1
      {5000 + 1800000, 5000, u"3", false, 0},  // exactly 30 minutes: not yet
      {5001 + 1800000, 5000, u"3", true, 2},   // more than 30 minutes
      {9000, 0, u"abc", true, 0},              // not a number: time recorded, no tip
      {9000, 0, u"-3", true, 0},
      {9000, 0, u"", true, 0},
      {9000, 0, u"1", true, 1},
  };
  for (const auto& c : cases) {
    const GameTipChoice choice = ChooseGameTip(c.now, c.last, c.count);
    EXPECT_EQ(choice.due, c.due) << c.now << " " << c.last;
    EXPECT_EQ(choice.rule, c.rule) << c.now << " " << c.last;
  }
}

// The flash needs an odd now / 1000 and more than 1000 ms since the last one: 3000 after 2000
// fails at exactly 1000 ms, 3999 after 2998 passes with 1001 ms in second 3.
TEST(LobbyInputHookRules, MarketFlashOnOddSecondsWithAWonLotAndAVisibleButton) {
  const struct {
    int64_t now;
    int64_t last;
    bool visible;
    bool won;
    bool due;
  } cases[] = {
      {1000, 0, true, true, false},   {1001, 0, true, true, true},     {2500, 0, true, true, false},
      {3000, 1000, true, true, true}, {3000, 2000, true, true, false}, {3000, 0, false, true, false},
      {3000, 0, true, false, false},  {3999, 2998, true, true, true},
  };
  for (const auto& c : cases) EXPECT_EQ(MarketFlashDue(c.now, c.last, c.visible, c.won), c.due) << c.now;
}

TEST(LobbyInputHookRules, StarEveryHalfSecondOnItsTabInsideTheMarker) {
  EXPECT_TRUE(StarDue(Vector2i(2, 2), 5, 5, 1000, 499));
  EXPECT_FALSE(StarDue(Vector2i(2, 2), 5, 5, 1000, 500));
  EXPECT_FALSE(StarDue(Vector2i(1, 10), 5, 5, 1000, 0));
  EXPECT_FALSE(StarDue(Vector2i(10, 1), 5, 5, 1000, 0));
  EXPECT_FALSE(StarDue(Vector2i(10, 10), 4, 5, 1000, 0));
  EXPECT_TRUE(StarDue(Vector2i(10, 10), kStarEveryTab, 5, 1000, 0));

  // Draws at both ends give the rectangle's corners.
  const ScriptedRand rand({0, 0, 99, 39});
  // Position is the rectangle's centre and draws count back from its far corner: 200 + 50 - 0 =
  // 250 here, 200 + 50 - 99 = 151 below.
  EXPECT_EQ(StarPoint(Vector2i(200, 100), Vector2i(100, 40)), Vector2i(250, 120));
  EXPECT_EQ(StarPoint(Vector2i(200, 100), Vector2i(100, 40)), Vector2i(151, 81));
}

// With u = dx / 90 and v = dy / 44 the move is (v - u, -u - v); for -45, 22 that is (0.5 + 0.5,
// 0.5 - 0.5) = (1, 0).
TEST(LobbyInputHookRules, MapDragMovesTheCentreAgainstTheMouse) {
  const struct {
    int32_t dx;
    int32_t dy;
    float x;
    float y;
  } cases[] = {{90, 0, -1.0f, -1.0f}, {0, 44, 1.0f, -1.0f}, {90, 44, 0.0f, -2.0f}, {-45, 22, 1.0f, 0.0f}};
  for (const auto& c : cases) {
    const Vector2f move = MapDragMove(c.dx, c.dy);
    EXPECT_FLOAT_EQ(move.x, c.x) << c.dx << "," << c.dy;
    EXPECT_FLOAT_EQ(move.y, c.y) << c.dx << "," << c.dy;
  }
}

}  // namespace
}  // namespace qlx::test::lobby_input_rules_test
