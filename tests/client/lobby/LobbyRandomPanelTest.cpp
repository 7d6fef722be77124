/*
 * Checks PlanRandomGamePanel, which works out what the random battle panel should show from an
 * input and a memory kept between calls. Run fills the input from the fixture's members, so a test
 * sets those, calls Run with a time and reads the returned plan. Three rhythms overlap: a run
 * needs one second since the last one, the check for overload and abort needs a minute, and a full
 * run skips both waits.
 */
#include "client/lobby/LobbyRandomPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/tasks/FileTime.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// One second in the 100 ns units of a file time.
constexpr int64_t kSecond = 10'000'000;

// Local 12:00:<second> of one day.
int64_t At(int32_t minute, int32_t second) {
  return static_cast<int64_t>(MakeFileTime(2026, 5, 4, 12, minute, second));
}

class LobbyRandomPanel : public ::testing::Test {
 protected:
  LobbyRandomPanel()
      : texts_({{u"Screen.PreGame.overloaded", u"HEAVY"},
                {u"Screen.PreGame.randomaborter", u"WAIT %d"},
                {u"Screen.Main.want2fight", u"FIGHT"},
                {u"Screen.NewGame.randombattlehint2", u"H2"},
                {u"Screen.NewGame.randombattlehint3", u"H3"}}) {}

  RandomPanelPlan Run(int64_t now, bool full = false) {
    RandomPanelInput input;
    input.now = now;
    input.full = full;
    input.abortTime = abortTime_;
    input.wantToFight = want_;
    input.currentTab = tab_;
    input.newGameTabVisible = newGameVisible_;
    // Counts how often it is asked, so a test can tell a fresh check from a remembered result. The
    // default -1 means that no unit is overloaded.
    input.findOverloaded = [this] {
      ++overloadAsks_;
      return overloaded_;
    };
    return PlanRandomGamePanel(input, memory_);
  }

  ScopedTokenLocalizer texts_;
  RandomPanelMemory memory_;
  int64_t abortTime_ = 0;
  bool want_ = false;
  int32_t tab_ = 1;
  bool newGameVisible_ = true;
  int32_t overloaded_ = -1;
  int32_t overloadAsks_ = 0;
};

TEST_F(LobbyRandomPanel, OneRunPerSecondUnlessFull) {
  EXPECT_TRUE(Run(At(0, 10), true).run);
  // One unit short of a second is refused, while exactly one second, from 12:00:10 to 12:00:11, is
  // enough. The full run in between goes through although no time has passed.
  EXPECT_FALSE(Run(At(0, 10) + kSecond - 1).run);
  EXPECT_TRUE(Run(At(0, 10), true).run);
  EXPECT_TRUE(Run(At(0, 11)).run);
  EXPECT_EQ(memory_.lastRun, At(0, 11));
}

TEST_F(LobbyRandomPanel, AbortMessageCountsMinutesAndWaitsForTheNextCheck) {
  abortTime_ = At(0, 30) - 3600 * kSecond;
  // 59 min 30 s after the abort: 30 s left, shown as 1 minute.
  const int64_t start = abortTime_ + (59 * 60 + 30) * kSecond;
  // Minutes are whole minutes left plus one: 30 s give 0 + 1 = 1, and the full hour of the last
  // case gives 60 + 1 = 61.
  RandomPanelPlan plan = Run(start, true);
  ASSERT_TRUE(plan.checked);
  EXPECT_FALSE(plan.buttonEnabled);
  EXPECT_TRUE(plan.messageVisible);
  EXPECT_EQ(plan.message, u"WAIT 1");
  // Past the hour but within 60 s of the check: unchanged.
  plan = Run(start + 40 * kSecond);
  EXPECT_TRUE(plan.run);
  EXPECT_FALSE(plan.checked);
  plan = Run(start + 61 * kSecond);
  ASSERT_TRUE(plan.checked);
  EXPECT_TRUE(plan.buttonEnabled);
  EXPECT_FALSE(plan.messageVisible);
  // A full run checks at once: an abort just now shows 61 minutes.
  abortTime_ = start + 62 * kSecond;
  plan = Run(start + 62 * kSecond, true);
  EXPECT_EQ(plan.message, u"WAIT 61");
}

TEST_F(LobbyRandomPanel, AbortTimesAtTheLimitsStopAtTheLimits) {
  struct Case {
    const char* what;
    int64_t abortTime;
    int64_t now;
    bool enabled;
    std::u16string message;
  };
  // INT64_MAX units are 922337203685 s: 15372286728 minutes and a part.
  const Case cases[] = {
      {"the latest abort", INT64_MAX, 0, false, u"WAIT 15372286729"},
      {"the latest abort, the earliest now", INT64_MAX, INT64_MIN, false, u"WAIT 15372286729"},
      {"an hour before the latest", INT64_MAX - 3600 * kSecond + 1, 0, false, u"WAIT 15372286729"},
      {"the earliest abort", INT64_MIN, At(0, 0), true, u""},
      {"the earliest abort, the latest now", INT64_MIN, INT64_MAX, true, u""},
  };
  // Adding the hour and subtracting now both have to stop at the 64-bit limits. In the third case
  // the sum would pass the maximum by one unit. In the last, a wrapped difference would come out
  // as one hour and a unit, and the button would stay locked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh memory keeps the cases independent of each other.
    memory_ = RandomPanelMemory();
    abortTime_ = c.abortTime;
    const RandomPanelPlan plan = Run(c.now, true);
    ASSERT_TRUE(plan.checked);
    EXPECT_EQ(plan.buttonEnabled, c.enabled);
    EXPECT_EQ(plan.messageVisible, !c.enabled);
    EXPECT_EQ(plan.message, c.message);
  }
}

TEST_F(LobbyRandomPanel, OverloadWinsOverAbortAndIsAskedOnlyOnChecks) {
  // An abort at this very moment would show "WAIT 61", so the overload text proves which of the
  // two wins.
  abortTime_ = At(0, 0);
  overloaded_ = 1;
  RandomPanelPlan plan = Run(At(0, 0), true);
  EXPECT_FALSE(plan.buttonEnabled);
  EXPECT_EQ(plan.message, u"HEAVY");
  Run(At(0, 2));
  Run(At(0, 4));
  // The runs at 2 s and 4 s do happen but fall within the minute, so the costlier question is not
  // repeated.
  EXPECT_EQ(overloadAsks_, 1);
}

TEST_F(LobbyRandomPanel, CountdownAndHintFollowTheSecond) {
  want_ = true;
  const struct {
    int32_t second;
    bool visible;
    std::u16string timer;
    std::u16string hint;
  } cases[] = {{1, false, u"00:58", u"H3"},
               {2, false, u"00:57", u"H3"},
               {3, true, u"00:56", u"H2"},
               {59, true, u"00:00", u"H2"}};
  // The timer shows 59 minus the second: second 3 gives 56. At 58 and 57 it is hidden and the
  // other hint is used.
  for (const auto& c : cases) {
    const RandomPanelPlan plan = Run(At(1, c.second), true);
    ASSERT_TRUE(plan.countdown) << c.second;
    EXPECT_EQ(plan.timerVisible, c.visible) << c.second;
    EXPECT_EQ(plan.timerText, c.timer) << c.second;
    EXPECT_EQ(plan.timerMessage, c.hint) << c.second;
  }
  want_ = false;
  EXPECT_FALSE(Run(At(2, 3)).countdown);
}

TEST_F(LobbyRandomPanel, BlinkOnEvenRemainderOnlyOffTheNewGameTab) {
  want_ = true;
  const struct {
    int32_t second;
    int32_t tab;
    bool visible;
    bool blink;
  } cases[] = {{3, 1, true, true},
               {4, 1, true, false},
               {3, 2, true, false},
               {3, 7, false, false},
               {59, 4, true, true}};
  // Second 3 leaves 56, which is even, and second 4 leaves 55. Tab 2 is the new game tab itself,
  // and with that tab hidden there is nothing to blink.
  for (const auto& c : cases) {
    tab_ = c.tab;
    newGameVisible_ = c.visible;
    EXPECT_EQ(Run(At(3, c.second), true).blink, c.blink) << c.second << " " << c.tab;
  }
}

TEST_F(LobbyRandomPanel, CaptionChangesOnlyWithTheFlagOrAFullRun) {
  RandomPanelPlan plan = Run(At(0, 0), true);
  ASSERT_TRUE(plan.captionChanged);
  EXPECT_EQ(plan.caption, u"#{checkbox}  FIGHT");
  EXPECT_FALSE(plan.panelVisible);
  // The calls are two seconds apart so that the one-second limit lets them run; the missing
  // caption change is then due to the unchanged flag.
  EXPECT_FALSE(Run(At(0, 2)).captionChanged);
  want_ = true;
  plan = Run(At(0, 4));
  ASSERT_TRUE(plan.captionChanged);
  EXPECT_TRUE(plan.panelVisible);
  EXPECT_EQ(plan.caption, u"#{checkbox}#{<-32}#{btn_ok}#{!0xFF00FF00}  FIGHT");
  EXPECT_FALSE(Run(At(0, 6)).captionChanged);
  // Same time and same flag as the call before: the full run alone brings the caption back.
  EXPECT_TRUE(Run(At(0, 6), true).captionChanged);
}

}  // namespace
}  // namespace qlx::test
