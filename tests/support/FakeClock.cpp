/*
 * Derives counter, ticks and file time from one millisecond count, so they move together.
 */
#include "tests/support/FakeClock.h"

namespace qlx::test {

uint64_t FakeClock::Counter() {
  // The 128-bit product cannot overflow, and dividing last keeps precision: 5 ms at 1000000 give
  // 5000.
  return static_cast<uint64_t>(static_cast<unsigned __int128>(ms_) * frequency_ / 1000);
}

uint64_t FakeClock::Ticks() {
  // The caller gets the time before the step.
  const uint64_t now = ms_;
  ms_ += ticksStep_;
  return now;
}

void FakeClock::Delay(uint32_t ms) {
  delays.push_back(ms);
  ms_ += ms;
}

uint64_t FakeClock::FileTimeNow() {
  if (!fileTime_) return Clock::FileTimeNow();
  constexpr uint64_t kTicksPerMillisecond = 10000;
  return *fileTime_ + (ms_ - fileTimeSetAtMs_) * kTicksPerMillisecond;
}

int64_t FakeClock::LocalOffsetSeconds() {
  return offsetSeconds_ ? *offsetSeconds_ : Clock::LocalOffsetSeconds();
}

void FakeClock::SetFileTime(uint64_t fileTime, std::optional<int64_t> offsetSeconds) {
  fileTime_ = fileTime;
  offsetSeconds_ = offsetSeconds;
  // Later file times add only what has passed since this moment, at 10000 units per millisecond.
  fileTimeSetAtMs_ = ms_;
}

std::shared_ptr<FakeClock> InstallFakeClock() {
  auto clock = std::make_shared<FakeClock>();
  SetClockForTest(clock);
  return clock;
}

}  // namespace qlx::test
