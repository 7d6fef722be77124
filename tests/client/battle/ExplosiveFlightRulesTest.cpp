/*
 * Checks the flight plan of rockets and grenades: total time, the start, middle and end points of
 * the path, and six timed keyframes along it. The first test compares whole plans with worked
 * numbers, the second looks at rounding of the times, and the third feeds in extreme input and
 * asks only for finite positions and times that are not negative. PlanExplosiveFlight gets
 * everything through its arguments, so each case stands alone.
 */
#include "client/battle/ExplosiveFlightRules.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace qlx::test {
namespace {

struct ExpectedFlight {
  const char* name;
  Vector2f from;
  Vector2f to;
  float distance;
  bool grenade;
  float minDistance;
  int32_t flightMs;
  Vector2f start;
  Vector2f middle;
  Vector2f end;
  std::array<ExplosiveFlightKey, 6> keys;
};

// The start lies above the given point, by 30 px for a rocket and 60 px for a grenade, and the end
// lies 5 px to the right of the target. A rocket takes 60 ms per cell and a grenade 120 ms. The
// grenade's middle is also lifted: for 10 cells with minimum 2, (40 + 100) / 2 - 200 = -130.
TEST(ExplosiveFlightRules, KeyframesFollowTheArcThroughStartMiddleAndEnd) {
  const ExpectedFlight cases[] = {
      {"rocket, 10 cells: straight, 600 ms",
       {100, 200},
       {300, 300},
       10,
       false,
       1,
       600,
       {100, 170},
       {202.5f, 235},
       {305, 300},
       {{{0, {100, 170}},
         {100, {141, 196}},
         {200, {182, 222}},
         {300, {223, 248}},
         {400, {264, 274}},
         {500, {305, 300}}}}},
      {"grenade, 10 cells, minimum 2: lifted by 200, 1200 ms",
       {0, 100},
       {95, 100},
       10,
       true,
       2,
       1200,
       {0, 40},
       {50, -130},
       {100, 100},
       {{{0, {0, 40}},
         {200, {20, -76}},
         {400, {40, -128}},
         {600, {60, -116}},
         {800, {80, -40}},
         {1000, {100, 100}}}}},
      {"grenade thrown on its own cell: 5 px to the right, no time",
       {64, 32},
       {64, 32},
       0,
       true,
       2,
       0,
       {64, -28},
       {66.5f, 2},
       {69, 32},
       {{{0, {64, -28}}, {0, {65, -16}}, {0, {66, -4}}, {0, {67, 8}}, {0, {68, 20}}, {0, {69, 32}}}}},
      {"grenade with minimum 0 counts it as 1",
       {0, 100},
       {95, 100},
       2,
       true,
       0,
       240,
       {0, 40},
       {50, -10},
       {100, 100},
       {{{0, {0, 40}},
         {40, {20, 0.8f}},
         {80, {40, -12.8f}},
         {120, {60, -0.8f}},
         {160, {80, 36.8f}},
         {200, {100, 100}}}}},
  };
  for (const ExpectedFlight& c : cases) {
    SCOPED_TRACE(c.name);
    const ExplosiveFlightPlan plan = PlanExplosiveFlight(c.from, c.to, c.distance, c.grenade, c.minDistance);
    EXPECT_EQ(plan.flightMs, c.flightMs);
    EXPECT_NEAR(plan.start.x, c.start.x, 0.01f);
    EXPECT_NEAR(plan.start.y, c.start.y, 0.01f);
    EXPECT_NEAR(plan.middle.x, c.middle.x, 0.01f);
    EXPECT_NEAR(plan.middle.y, c.middle.y, 0.01f);
    EXPECT_NEAR(plan.end.x, c.end.x, 0.01f);
    EXPECT_NEAR(plan.end.y, c.end.y, 0.01f);
    // Keys divide the path into fifths but the time into sixths, so the last key is at the end
    // point after 5/6 of the flight, 1000 of 1200 ms. Heights follow the parabola through the
    // three points: a fifth of the way along the second case, 0.48 * 40 + 0.64 * -130 - 0.12 * 100
    // = -76.
    for (size_t k = 0; k < plan.keys.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(plan.keys[k].delayMs, c.keys[k].delayMs);
      EXPECT_NEAR(plan.keys[k].position.x, c.keys[k].position.x, 0.01f);
      EXPECT_NEAR(plan.keys[k].position.y, c.keys[k].position.y, 0.01f);
    }
  }
}

// A diagonal rocket step gives 1.41421 * 60 = 84.85, cut to 84 ms, and its last key falls at 70
// ms.
TEST(ExplosiveFlightRules, FlightTimeTruncatesToWholeMilliseconds) {
  struct Case {
    const char* name;
    float distance;
    bool grenade;
    int32_t flightMs;
    int64_t lastKeyMs;
  };
  const Case cases[] = {
      {"rocket, diagonal step", 1.41421f, false, 84, 70},
      {"grenade, diagonal step", 1.41421f, true, 169, 140},
      {"rocket, 5 cells", 5, false, 300, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExplosiveFlightPlan plan = PlanExplosiveFlight({0, 0}, {64, 32}, c.distance, c.grenade, 2);
    EXPECT_EQ(plan.flightMs, c.flightMs);
    EXPECT_EQ(plan.keys[5].delayMs, c.lastKeyMs);
  }
}

TEST(ExplosiveFlightRules, OutsideNumbersGiveFiniteKeyframes) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    Vector2f to;
    float distance;
    float minDistance;
  };
  // A target 5 px to the left puts the end exactly under the start, so the path has no width; a
  // curve computed as height over x would divide by zero there.
  const Case cases[] = {
      {"distance not a number", {64, 32}, kNaN, 2},
      {"minimum not a number", {64, 32}, 3, kNaN},
      {"minimum infinite", {64, 32}, 3, kInf},
      {"negative distance", {64, 32}, -4, 2},
      {"end exactly 5 px left of the start", {-5, 0}, 1, 2},
      {"cell far off the map", {1.0e6f, 5.0e5f}, 42426.4f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExplosiveFlightPlan plan = PlanExplosiveFlight({0, 0}, c.to, c.distance, true, c.minDistance);
    EXPECT_GE(plan.flightMs, 0);
    for (const ExplosiveFlightKey& key : plan.keys) {
      EXPECT_GE(key.delayMs, 0);
      EXPECT_TRUE(std::isfinite(key.position.x));
      EXPECT_TRUE(std::isfinite(key.position.y));
    }
  }
}

}  // namespace
}  // namespace qlx::test
