/*
 * Checks that BirdCounts takes a total from the map's size and divides it among the kinds,
 * rounding down: 40 × 40 gives 5 for one kind, 2 each for two and 0 for none.
 */
#include "client/battle/BirdCounts.h"

#include <gtest/gtest.h>

namespace qlx::test::bird_counts_test {
namespace {

TEST(BirdCounts, MapSizeSharedAmongKinds) {
  struct Case {
    int32_t width, height, kinds, expected;
  };
  const Case cases[] = {
      {40, 40, 1, 5},  {10, 10, 1, 1},   {60, 60, 1, 6},   {40, 40, 2, 2}, {10, 10, 2, 0},
      {30, 10, 1, 1},  {30, 20, 1, 2},   {0, 0, 1, 1},     {40, 40, 0, 0}, {40, 40, -1, 0},
      {-40, 40, 1, 1}, {254, 254, 4, 1}, {254, 254, 7, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BirdCounts(c.width, c.height, c.kinds), c.expected)
        << c.width << "x" << c.height << " kinds " << c.kinds;
}

}  // namespace
}  // namespace qlx::test::bird_counts_test
