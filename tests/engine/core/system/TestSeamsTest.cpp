/*
 * Checks the test hooks for clock and random numbers, and the order in which the registry undoes
 * them. Probes registered during static initialization note the moment they run, and the
 * destructor of a singleton notes its own, so one reset yields before, singleton, after. Further
 * tests install a replacement, use it through the normal engine calls, or confirm that a reset
 * brings the original back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Clock.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSeamRegistry.h"

namespace {

using qlx::test::TestSeamRegistry;

// What the registered probe resets saw while recording.
std::vector<std::string>& ProbeEvents() {
  static std::vector<std::string> events;
  return events;
}
bool probeRecording = false;

void RecordProbe(const char* event) {
  // Other tests also call ResetAll, which runs these probes, so events count only while the flag
  // is set.
  if (probeRecording) ProbeEvents().push_back(event);
}

struct ProbeSingleton {
  ~ProbeSingleton() { RecordProbe("singleton"); }
};

[[maybe_unused]] const bool probeBeforeRegistered =
    TestSeamRegistry::Add(TestSeamRegistry::Stage::kBeforeSingletons, [] { RecordProbe("before"); });
[[maybe_unused]] const bool probeAfterRegistered =
    TestSeamRegistry::Add(TestSeamRegistry::Stage::kAfterSingletons, [] { RecordProbe("after"); });

TEST(TestSeamRegistry, RunsTheStagesAroundTheSingletons) {
  qlx::Singleton<ProbeSingleton>::Instance();
  probeRecording = true;
  TestSeamRegistry::ResetAll();
  probeRecording = false;
  EXPECT_EQ(ProbeEvents(), (std::vector<std::string>{"before", "singleton", "after"}));
  EXPECT_EQ(qlx::Singleton<ProbeSingleton>::Peek(), nullptr);
}

TEST(Clock, FakeClockKeepsCounterAndMillisecondsTogether) {
  auto clock = qlx::test::InstallFakeClock();
  EXPECT_EQ(&qlx::GetClock(), clock.get());
  clock->SetFrequency(3'000'000'000ull);
  clock->Advance(1500);
  EXPECT_EQ(qlx::GetClock().Ticks(), 1500u);
  // 1500 ms at 3,000,000,000 ticks per second are 4,500,000,000 ticks.
  EXPECT_EQ(qlx::GetClock().Counter(), 4'500'000'000ull);
  qlx::GetClock().Delay(7);
  EXPECT_EQ(qlx::GetClock().Ticks(), 1507u);
  EXPECT_EQ(clock->delays, std::vector<uint32_t>{7});
}

TEST(Clock, ResetRestoresTheSystemClock) {
  auto clock = qlx::test::InstallFakeClock();
  qlx::test::TestSeamRegistry::ResetAll();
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
  qlx::test::TestSeamRegistry::ResetAll();
  EXPECT_EQ(next, 7u);
  bool differs = false;
  const uint32_t first = qlx::Rand();
  // One equal draw can happen by chance; sixteen in a row would be far too unlikely.
  for (int i = 0; i < 16 && !differs; ++i) differs = qlx::Rand() != first;
  EXPECT_TRUE(differs);
  // Still 7, so the draws after the reset did not reach the replaced function.
  EXPECT_EQ(next, 7u);
}

}  // namespace
