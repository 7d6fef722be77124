/*
 * Checks the conversion of counter ticks to milliseconds and the timer that adds them up. While
 * running, an Update counts the time since the previous one, so the tests step a fake clock, call
 * Update and compare the sum. Paused time and a counter that moves backwards must add nothing, and
 * long sums must stay exact to the millisecond.
 */
#include "engine/core/tasks/Timer.h"

#include <gtest/gtest.h>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/PerformanceCounter.h"
#include "tests/support/FakeClock.h"

namespace {

TEST(TicksToMilliseconds, ExactIntegerConversion) {
  auto clock = qlx::test::InstallFakeClock();
  const struct {
    uint64_t frequency;
    uint64_t ticks;
  } cases[] = {
      {1'000'000, 0},
      {1'000'000, 999},
      {1'000'000, 1000},
      {3'000'000'000ull, uint64_t{1} << 40},
      {2'149'000'000ull, uint64_t{1} << 40},
      {10'000'000, uint64_t{1} << 40},
      {10'000'000, uint64_t{1} << 24},
      {10'000'000, (uint64_t{1} << 24) + 1},
      {1'000'000'000, UINT64_MAX},
      {3, 2},
  };
  for (const auto& c : cases) {
    clock->SetFrequency(c.frequency);
    // The reference value uses 128 bits, because ticks * 1000 overflows 64 bits for a case such as
    // UINT64_MAX.
    const auto exact = static_cast<uint64_t>(static_cast<unsigned __int128>(c.ticks) * 1000 / c.frequency);
    EXPECT_EQ(qlx::TicksToMilliseconds(c.ticks), exact) << c.ticks << " / " << c.frequency;
  }
  clock->SetFrequency(10'000'000);
  // Through a single-precision float these two would give the same answer.
  EXPECT_EQ(qlx::TicksToMilliseconds((uint64_t{1} << 40) + 10'000), 109'951'163u);
  // At 10,000 ticks per millisecond 2^40 ticks are 109,951,162.7776 ms, rounded down; the 10,000
  // extra ticks above add exactly one.
  EXPECT_EQ(qlx::TicksToMilliseconds(uint64_t{1} << 40), 109'951'162u);
  clock->SetFrequency(0);
  // A frequency of 0 answers 0 instead of dividing by it.
  EXPECT_EQ(qlx::TicksToMilliseconds(12345), 0u);
}

TEST(Timer, CountsElapsedMillisecondsWhileRunning) {
  auto clock = qlx::test::InstallFakeClock();
  clock->Advance(1000);  // before the timer: not counted
  auto timer = qlx::MakeIntrusive<qlx::Timer>();
  EXPECT_TRUE(timer->GetName().empty());
  EXPECT_FALSE(timer->IsPaused());
  clock->Advance(250);
  timer->Update();
  EXPECT_EQ(timer->GetTime(), 250u);
  timer->Update();
  EXPECT_EQ(timer->GetTime(), 250u);
}

TEST(Timer, PauseIsNotCounted) {
  auto clock = qlx::test::InstallFakeClock();
  qlx::Timer timer;
  clock->Advance(100);
  timer.Update();
  timer.Start(false);
  EXPECT_TRUE(timer.IsPaused());
  clock->Advance(5000);
  timer.Update();
  EXPECT_EQ(timer.GetTime(), 100u);
  timer.Start(true);
  clock->Advance(50);
  timer.Update();
  EXPECT_EQ(timer.GetTime(), 150u);
}

TEST(Timer, CounterGoingBackDoesNotCount) {
  auto clock = qlx::test::InstallFakeClock();
  clock->Advance(1000);
  qlx::Timer timer;
  auto earlier = qlx::test::InstallFakeClock();
  earlier->Advance(10);
  // The new clock stands at 10 ms, behind the timer's start at 1000. Nothing is added, but the
  // reading becomes the new base, so the next 5 ms count.
  timer.Update();
  EXPECT_EQ(timer.GetTime(), 0u);
  earlier->Advance(5);
  timer.Update();
  EXPECT_EQ(timer.GetTime(), 5u);
}

TEST(Timer, LongRunsStayExact) {
  auto clock = qlx::test::InstallFakeClock();
  clock->SetFrequency(3'000'000'000ull);
  qlx::Timer timer;
  // About 6 hours in 1 ms steps would be slow; a few big steps show the same sums.
  for (int i = 0; i < 6; ++i) {
    clock->Advance(3'600'000);
    timer.Update();
  }
  clock->Advance(1);
  timer.Update();
  // This odd sum lies above 2^24, where a single-precision float would lose the last millisecond.
  EXPECT_EQ(timer.GetTime(), 21'600'001u);
}

}  // namespace
