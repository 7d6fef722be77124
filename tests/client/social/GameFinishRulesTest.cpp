/*
 * Checks the arithmetic and the choices behind the results screen as plain functions, without a
 * screen, clock or sound. Most tests run a table of inputs and expected answers through one
 * function and print the failing input. Together they follow the screen's course: the experience
 * is capped, the counter rows are built and counted up, the gauge is filled, and messages and
 * bonus icons are chosen from the result and the modifier bits.
 */
#include "client/social/GameFinishRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/model/GameResultSummary.h"

namespace qlx::test::game_finish_rules_test {
namespace {

// The sample level parameters: level 2 from 1200, level 3 from 3960, level 4 from 8280.
constexpr int32_t kBase = 1200;
// The thresholds above fit steps of base * (1 + factor * n): 1200, 2760 and 4320, which add up to
// 1200, 3960 and 8280.
constexpr float kFactor = 1.3f;

TEST(GameFinishRules, TheTournamentCapKeepsThePlayerBelowTheNextLevel) {
  // The cap leaves the total one point below the level after the tournament's. For level 2 that is
  // 3959, so a player at 1000 who won 5000 gets 2959; for level 1 it is 1199. Someone already
  // beyond it gets 0, not a negative amount, while a real loss passes unchanged. The last case
  // would overflow 32 bits if the two values were simply added.
  const struct {
    const char* what;
    int32_t experience, won;
    bool running;
    int32_t tournamentLevel, expected;
  } cases[] = {
      {"not taking part", 1000, 5000, false, 2, 5000},
      {"nothing won", 1000, 0, true, 2, 0},
      {"a loss of experience", 1000, -30, true, 2, -30},
      {"stays within the level", 1000, 1500, true, 2, 1500},
      {"just reaches the tournament level", 0, 3959, true, 2, 3959},
      {"above the level", 1000, 5000, true, 2, 2959},
      {"above level 1", 0, 1500, true, 1, 1199},
      {"already above: clamped to 0", 5000, 100, true, 2, 0},
      {"no overflow", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), true, 2, 0},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(
        CapTournamentExperience(one.experience, one.won, one.running, one.tournamentLevel, kBase, kFactor),
        one.expected)
        << one.what;
  }
}

TEST(GameFinishRules, TitleAndSoundByResult) {
  // Results other than 1 and 2 count as an abort, including values such as 0 and 255, and an abort
  // has no sound.
  const struct {
    int32_t result;
    const char16_t* key;
    const char* sound;
  } cases[] = {
      {1, u"$hierarchy.Screen.GameFinish.Win", "/sound/game_win.ogg"},
      {2, u"$hierarchy.Screen.GameFinish.Lose", "/sound/game_lose.ogg"},
      {3, u"$hierarchy.Screen.GameFinish.Abort", ""},
      {0, u"$hierarchy.Screen.GameFinish.Abort", ""},
      {255, u"$hierarchy.Screen.GameFinish.Abort", ""},
  };
  for (const auto& one : cases) {
    const GameFinishTitle title = GameFinishTitleFor(one.result);
    EXPECT_EQ(title.key, one.key) << one.result;
    EXPECT_EQ(title.sound, one.sound) << one.result;
  }
}

TEST(GameFinishRules, TheSevenRowsInOrder) {
  GameResultSummary summary;
  summary.unitsKilled = 2;
  summary.unitsLost = 1;
  summary.damageTaken = 120;
  summary.damageGiven = 340;
  summary.elapsed = 125999;
  summary.money = -40;
  // Differs from the 1500 passed to CounterRows on purpose: the last row must show the argument,
  // which may have been capped, not the summary's own figure.
  summary.experience = 9999;
  const auto rows = CounterRows(summary, 1500);
  const std::vector<std::string> names = {"unitskilled", "unitslost", "damagetaken", "damagegiven",
                                          "elapsed",     "money",     "exp"};
  // The elapsed time arrives in milliseconds and is cut to whole seconds: 125999 gives 125.
  const std::vector<int32_t> targets = {2, 1, 120, 340, 125, -40, 1500};
  // Kind 1 is shown as a time, kind 2 as money and kind 0 as a plain number, as the texts in the
  // next test show.
  const std::vector<int32_t> kinds = {0, 0, 0, 0, 1, 2, 0};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].name, names[i]);
    EXPECT_EQ(rows[i].target, targets[i]) << names[i];
    EXPECT_EQ(rows[i].kind, kinds[i]) << names[i];
  }
  // Row 4 is the elapsed time. A value too large for 32 bits after the division stops at the
  // int32_t maximum instead of wrapping, and a negative one keeps its sign.
  summary.elapsed = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(CounterRows(summary, 0)[4].target, std::numeric_limits<int32_t>::max());
  summary.elapsed = -5000;
  EXPECT_EQ(CounterRows(summary, 0)[4].target, -5);
}

TEST(GameFinishRules, RowValueTexts) {
  // 3725 s is 1 h, 2 min and 5 s. Hours are neither padded nor wrapped into days, so 360000 s
  // reads 100:00:00.
  const struct {
    int32_t kind, value;
    const char16_t* text;
  } cases[] = {
      {1, 3725, u"1:02:05"}, {1, 125, u"0:02:05"},  {1, 0, u"0:00:00"}, {1, 360000, u"100:00:00"},
      {2, 40, u"40#{ec}"},   {2, -40, u"-40#{ec}"}, {0, 7, u"7"},       {0, -7, u"-7"},
      {0, 0, u"0"},
  };
  for (const auto& one : cases) EXPECT_EQ(CounterValueText(one.kind, one.value), one.text) << one.value;
}

TEST(GameFinishRules, CountingShowsTheRoundedShareUpToTheTarget) {
  // Targets below 5, negative ones included, count in half the time: 800 becomes 400 for 4 and for
  // -7, but stays 800 for 5.
  EXPECT_EQ(CounterCountTime(800, 4), 400);
  EXPECT_EQ(CounterCountTime(800, 5), 800);
  EXPECT_EQ(CounterCountTime(100, 1), 50);
  EXPECT_EQ(CounterCountTime(800, -7), 400);
  // The share is rounded to the nearest whole: 350 of 800 ms towards 10 is 4.375 and shows 4,
  // while 360 ms is 4.5 and shows 5. A negative target appears in full at once, and a count time
  // of 0 shows the target without a division.
  const struct {
    int64_t elapsed;
    int32_t countTime, target, shown;
  } cases[] = {
      {0, 800, 10, 0},     {350, 800, 10, 4},  {360, 800, 10, 5},       {400, 800, 10, 5}, {800, 800, 10, 10},
      {5000, 800, 10, 10}, {16, 800, -7, -7},  {0, 400, 0, 0},          {16, 50, 1, 0},    {25, 50, 1, 1},
      {0, 0, 9, 9},        {5000, 50, -7, -7}, {0, 50, -32768, -32768},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(CounterShownValue(one.elapsed, one.countTime, one.target), one.shown)
        << one.elapsed << " of " << one.countTime << " to " << one.target;
  }
  EXPECT_EQ(CounterFirstLastShown(5), 1);
  EXPECT_EQ(CounterFirstLastShown(0), -1);
  EXPECT_EQ(CounterFirstLastShown(-7), -1);
}

TEST(GameFinishRules, ACounterTicksAfter150MsForAChangedValueNotZero) {
  // More than 150 ms must have passed: 151 ticks, 150 does not. A shown 0 stays silent although it
  // differs from the last value, and so does an unchanged 3.
  EXPECT_TRUE(CounterTickDue(1151, 1000, 3, 2));
  EXPECT_FALSE(CounterTickDue(1150, 1000, 3, 2));
  EXPECT_FALSE(CounterTickDue(2000, 1000, 0, -1));
  EXPECT_FALSE(CounterTickDue(2000, 1000, 3, 3));
}

TEST(GameFinishRules, TheGaugeFillsWithTheTruncatedShare) {
  EXPECT_EQ(FillShownExperience(0, 2500, 1500), 0);
  EXPECT_EQ(FillShownExperience(1250, 2500, 1500), 750);
  // 2499 of 2500 ms gives 1499.4 and shows 1499: the gauge cuts off where the counters round, so
  // the full amount is not shown before the time is up.
  EXPECT_EQ(FillShownExperience(2499, 2500, 1500), 1499);
  EXPECT_EQ(FillShownExperience(2500, 2500, 1500), 1500);
  EXPECT_EQ(FillShownExperience(99999, 800, 1500), 1500);
  EXPECT_EQ(FillShownExperience(1, 800, std::numeric_limits<int32_t>::max()), 2684354);
}

TEST(GameFinishRules, TheMessageWithoutExperience) {
  // The first argument is the game type, the second the damage given. Type 0 gets the tutorial
  // text whatever the damage; other types get a text only for damage above 0.
  EXPECT_EQ(NoExperienceKey(0, 0), u"$hierarchy.Screen.GameFinish.NoExpTutorial");
  EXPECT_EQ(NoExperienceKey(0, 50), u"$hierarchy.Screen.GameFinish.NoExpTutorial");
  EXPECT_EQ(NoExperienceKey(1, 1), u"$hierarchy.Screen.GameFinish.LessExpirience3");
  EXPECT_EQ(NoExperienceKey(2, 0), std::nullopt);
  EXPECT_EQ(NoExperienceKey(3, -4), std::nullopt);
}

TEST(GameFinishRules, TheReasonForLessExperience) {
  const std::u16string prefix = u"$hierarchy.Screen.GameFinish.";
  // A defeat has one reason whatever the mask. After a win, 0x0002 comes first unless 0x0800 is
  // set too, which cancels it: 0x0802 gives no message, and 0x0882 falls through to 0x0080. Next
  // come 0x0080, 0x0100 and 0x0200, ahead of 0x0010, 0x0020 and 0x0040, so 0x0210 gives the fifth
  // text, not the fourth.
  const struct {
    int32_t result;
    uint16_t mask;
    const char16_t* key;  // null: no message
  } cases[] = {
      {2, 0x0000, u"LessExpirience"},
      {2, 0xFFFF, u"LessExpirience"},
      {1, 0x0002, u"LessExpirience2"},
      {1, 0x0012, u"LessExpirience2"},
      {1, 0x0282, u"LessExpirience2"},
      {1, 0x0802, nullptr},
      {1, 0x0882, u"LessExpirience5"},
      {1, 0x0080, u"LessExpirience5"},
      {1, 0x0100, u"LessExpirience5"},
      {1, 0x0200, u"LessExpirience5"},
      {1, 0x0210, u"LessExpirience5"},
      {1, 0x0010, u"LessExpirience4"},
      {1, 0x0020, u"LessExpirience4"},
      {1, 0x0040, u"LessExpirience4"},
      {1, 0x0000, nullptr},
      {1, 0xF408, nullptr},
      {3, 0xFFFF, nullptr},
      {0, 0x0002, nullptr},
  };
  for (const auto& one : cases) {
    const std::optional<std::u16string> key = ReducedExperienceKey(one.result, one.mask);
    if (one.key == nullptr) {
      EXPECT_EQ(key, std::nullopt) << one.result << " " << one.mask;
    } else {
      EXPECT_EQ(key, prefix + one.key) << one.result << " " << one.mask;
    }
  }
}

TEST(GameFinishRules, BonusIconsInBitOrderThenLost) {
  // The mask lets bits 3, 7, 8, 9 and 12 to 15 through. "Lost" is not a bit of the mask but kind
  // 16, appended after them.
  EXPECT_EQ(BonusIconKinds(0xFFFF & kShownExpModifiers, false),
            (std::vector<int32_t>{3, 7, 8, 9, 12, 13, 14, 15}));
  EXPECT_EQ(BonusIconKinds(0xFFFF & kShownExpModifiers, true),
            (std::vector<int32_t>{3, 7, 8, 9, 12, 13, 14, 15, 16}));
  EXPECT_EQ(BonusIconKinds(0, true), (std::vector<int32_t>{16}));
  EXPECT_EQ(BonusIconKinds(0, false), (std::vector<int32_t>{}));
  EXPECT_EQ(BonusIconKinds(0x2008, false), (std::vector<int32_t>{3, 13}));
  // Bit 0 is not among the shown modifiers, yet it is returned: filtering is the caller's task,
  // not this function's.
  EXPECT_EQ(BonusIconKinds(0x8001, false), (std::vector<int32_t>{0, 15}));
  EXPECT_STREQ(GameResultBonusKinds[3], "penaltylimit");
  EXPECT_STREQ(GameResultBonusKinds[13], "doubleexp");
  EXPECT_STREQ(GameResultBonusKinds[16], "lost");
}

TEST(GameFinishRules, LowestBitIndex) {
  // 6 is binary 110, so its lowest set bit is 1; 0 has none and answers -1.
  const struct {
    uint32_t value;
    int32_t index;
  } cases[] = {{0, -1}, {1, 0}, {6, 1}, {0x8000, 15}, {0x18000, 15}, {0x80000000u, 31}, {0xFFFFFFFFu, 0}};
  for (const auto& one : cases) EXPECT_EQ(LowestBitIndex(one.value), one.index) << one.value;
}

}  // namespace
}  // namespace qlx::test::game_finish_rules_test
