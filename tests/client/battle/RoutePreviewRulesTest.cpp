/*
 * Checks three pure functions behind the route preview with tables of inputs and results: where
 * the dashes lie, whether the route is accepted and at what cost, and the text of the cost label.
 * Route lengths are given in cells, the starting cell included, so a route of n cells has n − 1
 * steps.
 */
#include "client/battle/RoutePreviewRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlx::test {
namespace {

using Points = std::vector<Vector2f>;

// Cells one step apart, 64 right and 32 down each.
Points Walk(int32_t cells) {
  Points positions;
  for (int32_t i = 0; i < cells; ++i)
    positions.emplace_back(64.0f * static_cast<float>(i), 32.0f * static_cast<float>(i));
  return positions;
}

// A step of (64, 32) gives a dash from (16, 8) to (48, 24), stored as two points. Solid dashes
// cover as many steps as there are points. If the points don't exceed the steps, the faint list
// starts again at the last covered step, so that dash is in both lists; with points to spare it is
// empty.
TEST(RoutePreviewRules, DashesRunFromAQuarterToThreeQuartersOfEachStep) {
  struct Case {
    const char* name;
    int32_t cells;
    int32_t points;
    Points solid;
    Points faint;
  };
  const Case cases[] = {
      {"three steps, five points", 4, 5, {{16, 8}, {48, 24}, {80, 40}, {112, 56}, {144, 72}, {176, 88}}, {}},
      {"two steps, two points: the last covered step is in both",
       3,
       2,
       {{16, 8}, {48, 24}, {80, 40}, {112, 56}},
       {{80, 40}, {112, 56}}},
      {"three steps, one point",
       4,
       1,
       {{16, 8}, {48, 24}},
       {{16, 8}, {48, 24}, {80, 40}, {112, 56}, {144, 72}, {176, 88}}},
      {"no points: everything faint", 3, 0, {}, {{16, 8}, {48, 24}, {80, 40}, {112, 56}}},
      {"one cell: no step", 1, 5, {}, {}},
      {"no cell", 0, 5, {}, {}},
  };
  for (const Case& c : cases) {
    const RouteDashLists lists = BuildRouteDashes(Walk(c.cells), c.points);
    EXPECT_EQ(lists.solid, c.solid) << c.name;
    EXPECT_EQ(lists.faint, c.faint) << c.name;
  }
}

// The fifth step starts at (256, 128), so its dash ends at (304, 152). The faint list begins with
// that same dash and runs through step eight: four dashes, eight points.
TEST(RoutePreviewRules, EightStepsWithFivePointsAreFiveSolidDashesAndAFaintTail) {
  const RouteDashLists lists = BuildRouteDashes(Walk(9), 5);
  ASSERT_EQ(lists.solid.size(), 10u);
  EXPECT_EQ(lists.solid.back(), Vector2f(304, 152));
  const Points faint = {{272, 136}, {304, 152}, {336, 168}, {368, 184},
                        {400, 200}, {432, 216}, {464, 232}, {496, 248}};
  EXPECT_EQ(lists.faint, faint);
}

// The cost is the number of steps, plus one for an act at the end: 3 cells with an act cost 2 + 1
// = 3. A cost above the points doesn't refuse the route by itself; with 5 points, 17 steps pass
// and 18 don't. Without cells the cost is 0, not −1. Cursor 10 needs an enterable target, no act
// and a cost within the points.
TEST(RoutePreviewRules, VerdictTable) {
  struct Case {
    const char* name;
    int32_t cells;
    int32_t points;
    bool actAtEnd;
    bool enterable;
    bool valid;
    int32_t cost;
    int32_t cursor;
  };
  const Case cases[] = {
      {"3 steps, 5 points", 4, 5, false, true, true, 3, 10},
      {"8 steps, 5 points: still valid, cursor kept", 9, 5, false, true, true, 8, -1},
      {"17 steps, 5 points: last valid", 18, 5, false, true, true, 17, -1},
      {"18 steps, 5 points: first refused", 19, 5, false, true, false, 18, 4},
      {"20 steps, 5 points", 21, 5, false, true, false, 20, 4},
      {"exact points", 6, 5, false, true, true, 5, 10},
      {"chest 3 away: the act costs one more", 3, 5, true, false, true, 3, -1},
      {"blocked target, not an act, in reach", 3, 5, false, false, true, 2, -1},
      {"target not reached: refused, no label", 0, 5, false, true, false, 0, 4},
      {"target not reached with an act", 0, 5, true, false, false, 0, 4},
  };
  for (const Case& c : cases) {
    const RoutePreviewVerdict verdict = JudgeRoutePreview(c.cells, c.points, c.actAtEnd, c.enterable);
    EXPECT_EQ(verdict.valid, c.valid) << c.name;
    EXPECT_EQ(verdict.cost, c.cost) << c.name;
    EXPECT_EQ(verdict.cursor, c.cursor) << c.name;
  }
}

// With showRemaining the label shows total − cost: 5 − 3 gives "+2", while 5 − 8 gives −3 behind a
// colour code. Without it the total plays no part. A negative cost gives no text in either form.
TEST(RoutePreviewRules, LabelTextTable) {
  struct Case {
    int32_t cost;
    bool showRemaining;
    int32_t total;
    std::u16string text;
  };
  const Case cases[] = {
      {1, false, 7, u"#{ap} 1"},
      {12, false, 0, u"#{ap} 12"},
      {3, true, 5, u"+2"},
      {5, true, 5, u"#{ap} 0"},
      {8, true, 5, u"#{!0xFFFF0000}-3"},
      {0, true, 5, u""},
      {-1, false, 5, u""},
      {-1, true, 5, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildApCostText(c.cost, c.showRemaining, c.total), c.text)
        << c.cost << " " << c.showRemaining << " " << c.total;
  }
}

}  // namespace
}  // namespace qlx::test
