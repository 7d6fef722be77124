#include "engine/core/system/TestSeams.h"

#include <gtest/gtest.h>

#include "engine/core/base/Random.h"
#include "engine/core/tasks/Clock.h"
#include "tests/support/FakeClock.h"

namespace {

TEST(Clock, FakeClockKeepsCounterAndMillisecondsTogether) {
  auto clock = qlx::test::InstallFakeClock();
  EXPECT_EQ(&qlx::GetClock(), clock.get());
  clock->SetFrequency(3'000'000'000ull);
  clock->Advance(1500);
  EXPECT_EQ(qlx::GetClock().Ticks(), 1500u);
  EXPECT_EQ(qlx::GetClock().Counter(), 4'500'000'000ull);
  qlx::GetClock().Delay(7);
  EXPECT_EQ(qlx::GetClock().Ticks(), 1507u);
  EXPECT_EQ(clock->delays, std::vector<uint32_t>{7});
}

TEST(Clock, ResetRestoresTheSystemClock) {
  auto clock = qlx::test::InstallFakeClock();
  qlx::ResetSeamsForTest();
  EXPECT_NE(&qlx::GetClock(), clock.get());
  EXPECT_GT(qlx::GetClock().Frequency(), 0u);
  const uint64_t before = qlx::GetClock().Counter();
  EXPECT_GE(qlx::GetClock().Counter(), before);
}

TEST(Random, SeamReplacesAndResetRestores) {
  uint32_t next = 5;
  qlx::SetRandForTest([&] { return next++; });
  EXPECT_EQ(qlx::Rand(), 5u);
  EXPECT_EQ(qlx::Rand(), 6u);
  qlx::ResetSeamsForTest();
  EXPECT_EQ(next, 7u);
  bool differs = false;
  const uint32_t first = qlx::Rand();
  for (int i = 0; i < 16 && !differs; ++i) differs = qlx::Rand() != first;
  EXPECT_TRUE(differs);
  EXPECT_EQ(next, 7u);
}

}  // namespace
