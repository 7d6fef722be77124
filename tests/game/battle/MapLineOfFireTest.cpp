/*
 * Checks that the line-of-fire adapter gives the same answers as the map it wraps. One table of
 * shots is put to the adapter and then straight to the map, and the result and stop cell must
 * agree with the table and with each other. The cell bounds are checked last.
 */
#include "game/battle/MapLineOfFire.h"

#include <gtest/gtest.h>

#include "tests/game/battle/BattleMapFixture.h"

namespace qlx::test {
namespace {

using MapLineOfFireTest = BattleMapFixture;

TEST_F(MapLineOfFireTest, AnswersAsTheMap) {
  auto map = BattleMapFixture::MapOf({".......", "...#...", "....b..", ".......", "......."});
  MapLineOfFire adapter(*map);
  struct Case {
    CellPoint from;
    CellPoint to;
    float range;
    int32_t limit;
    bool withStop;
    bool stopAtLastFree;
    bool visible;
    CellPoint stop;
  };
  // Lies outside the map, so finding it in stop afterwards shows that the call wrote no stop cell.
  const CellPoint untouched(-7, -7);
  // The row from 0,0 to 4,3 spans sqrt(16 + 9) = 5 cells, just over its range of 4.999; 7,0 is
  // invalid because the map is 7 wide.
  const Case cases[] = {
      {{0, 1}, {6, 1}, 1000.0f, 1, false, false, false, untouched},  // through the wall
      {{0, 1}, {6, 1}, 1000.0f, 4, false, false, true, untouched},   // the wall is at the limit
      {{0, 1}, {3, 1}, 1000.0f, 1, false, false, true, untouched},   // the solid target itself
      {{0, 1}, {6, 1}, 1000.0f, 1, true, true, false, {2, 1}},       // the last free cell
      {{0, 1}, {6, 1}, 1000.0f, 3, true, false, false, {3, 1}},      // the blocking cell
      {{0, 2}, {6, 2}, 1000.0f, 3, true, true, true, untouched},     // the bush passes limit 3
      {{0, 0}, {4, 3}, 4.999f, 1, false, false, false, untouched},   // beyond the range
      {{0, 0}, {7, 0}, 1000.0f, 9, true, true, false, untouched},    // an invalid cell
  };
  for (const Case& c : cases) {
    CellPoint stop = untouched;
    CellPoint mapStop = untouched;
    EXPECT_EQ(c.visible, adapter.IsVisible(c.from, c.to, c.range, c.limit, c.withStop ? &stop : nullptr,
                                           c.stopAtLastFree))
        << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    EXPECT_EQ(c.stop, stop);
    EXPECT_EQ(c.visible, map->IsVisible(c.from, c.to, c.range, c.limit, c.withStop ? &mapStop : nullptr,
                                        c.stopAtLastFree));
    EXPECT_EQ(mapStop, stop);
  }
  EXPECT_TRUE(adapter.IsValidCell({6, 4}));
  EXPECT_FALSE(adapter.IsValidCell({7, 4}));
  EXPECT_FALSE(adapter.IsValidCell({0, 5}));
  EXPECT_FALSE(adapter.IsValidCell({-1, 0}));
}

}  // namespace
}  // namespace qlx::test
