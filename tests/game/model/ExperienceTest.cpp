/*
 * Runs tables of cases through the level curve and its inverse, including inputs whose results
 * would leave the integer range.
 */
#include "game/model/Experience.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace qlx {
namespace {

TEST(Experience, ForLevel) {
  // Reaching a level sums level - 1 steps, the n-th costing base * (1 + factor * (n - 1)): for
  // level 4, 1200 + 2760 + 4320 = 8280. Results beyond 32 bits stop at the limits, and a NaN
  // factor gives 0.
  const struct {
    int16_t level;
    int32_t base;
    float factor;
    int32_t expected;
  } cases[] = {
      {-3, 1200, 1.3f, 0},
      {0, 1200, 1.3f, 0},
      {1, 1200, 1.3f, 0},
      {2, 1200, 1.3f, 1200},
      {3, 1200, 1.3f, 3960},
      {4, 1200, 1.3f, 8280},
      {5, 1200, 1.3f, 14160},
      {10, 1200, 1.3f, 66960},
      {2, 20000, 0.8f, 20000},
      {3, 20000, 0.8f, 56000},
      {100, 1200, 1e30f, 2147483647},
      {100, -1200, 1e30f, -2147483647 - 1},
      {5, 1200, std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, ExperienceForLevel(c.level, c.base, c.factor)) << c.level << " " << c.base;
}

TEST(Experience, LevelFromExperienceEndsWithinTheMaximum) {
  // The answer is held between 1 and maxLevel; 3959 stays at level 2 because level 3 needs 3960.
  // In the last case the needs saturate at 2147483647, which the experience equals, so the climb
  // must end at 32767 without stepping past int16_t.
  const struct {
    int32_t experience;
    int32_t base;
    float factor;
    int16_t maxLevel;
    int16_t expected;
  } cases[] = {
      {0, 1200, 1.3f, 50, 1},
      {1200, 1200, 1.3f, 50, 2},
      {3959, 1200, 1.3f, 50, 2},
      {3960, 1200, 1.3f, 50, 3},
      {2147483647, 1200, 1.3f, 50, 50},
      {-5, 1200, 1.3f, 50, 1},
      {100, 0, 1.3f, 50, 50},     // every level needs 0
      {100, -5, 1.3f, 50, 50},    // a falling curve
      {100, 1200, 1e30f, 50, 1},  // a steep curve
      {2147483647, 1, 1e30f, 32767, 32767},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, LevelFromExperience(c.experience, c.base, c.factor, c.maxLevel))
        << c.experience << " " << c.base << " " << c.factor;
}

}  // namespace
}  // namespace qlx
