/*
 * Checks the countdown to an outpost's daily start and the loading of its settings from XML child
 * elements. The start is given in minutes after midnight, so 600 means 10:00, and the countdown is
 * in seconds.
 */
#include "game/model/BlockpostSettings.h"

#include <gtest/gtest.h>

#include "engine/core/tasks/FileTime.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

TEST(BlockpostSettings, SecondsUntilTheDailyStart) {
  // When today's start has passed, one day is added: at 10:00:01 the difference of -1 becomes
  // 86399. This happens at most once and nothing is reduced modulo a day, so huge times end at the
  // int32_t limits.
  const struct {
    int32_t time;
    int32_t hour, minute, second;
    int32_t seconds;
  } cases[] = {
      {600, 9, 59, 30, 30},
      {600, 10, 0, 0, 0},
      {600, 10, 0, 1, 86399},
      {0, 23, 59, 59, 1},
      {0, 0, 0, 0, 0},
      {1439, 0, 0, 0, 86340},
      {99999999, 12, 0, 0, 2147483647},    // 5 999 956 740 s, clamped
      {-99999999, 12, 0, 0, -2147483648},  // clamped the other way
      {-1, 0, 0, 0, 86340},
  };
  for (const auto& c : cases) {
    BlockpostSettings settings;
    settings.time = c.time;
    const uint64_t at = MakeFileTime(2026, 12, 14, c.hour, c.minute, c.second);
    EXPECT_EQ(settings.SecondsUntilStart(static_cast<int64_t>(at)), c.seconds)
        << c.time << " at " << c.hour << ":" << c.minute << ":" << c.second;
  }
}

TEST(BlockpostSettings, ReadsItsChildren) {
  // The time element occurs twice and the later 610 replaces 600. The unknown element is skipped.
  BlockpostSettings settings(ParseElement(
      "<blockpost><mainareaid>2</mainareaid><time>600</time><levelmin>21</levelmin><levelmax>39</levelmax>"
      "<bonusid>1</bonusid><score_win>6000</score_win><score_lose>1500</score_lose><score_skip>500</"
      "score_skip>"
      "<time>610</time><other>5</other></blockpost>"));
  EXPECT_EQ(settings.mainAreaId, 2);
  EXPECT_EQ(settings.time, 610);
  EXPECT_EQ(settings.levelMin, 21);
  EXPECT_EQ(settings.levelMax, 39);
  EXPECT_EQ(settings.bonusId, 1);
  EXPECT_EQ(settings.scoreWin, 6000);
  EXPECT_EQ(settings.scoreLose, 1500);
  EXPECT_EQ(settings.scoreSkip, 500);
}

}  // namespace
}  // namespace qlx::test
