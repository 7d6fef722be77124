#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/tasks/Clock.h"

namespace qlx::test {

// A clock that moves only when told: counter = ms * frequency / 1000. Delay advances it and is recorded.
class FakeClock : public Clock {
 public:
  uint64_t Counter() override;
  uint64_t Frequency() override { return frequency_; }
  uint64_t Ticks() override;
  void Delay(uint32_t ms) override;
  // The fixed file time once set (moving on with Advance and Delay), else the system's.
  uint64_t FileTimeNow() override;
  // The offset given with the fixed file time, else the system's.
  int64_t LocalOffsetSeconds() override;

  void Advance(uint64_t ms) { ms_ += ms; }
  void SetFrequency(uint64_t frequency) { frequency_ = frequency; }
  // Each Ticks() read then moves the clock on by step ms, so a loop that waits for time ends.
  void SetTicksStep(uint64_t step) { ticksStep_ = step; }
  // Fixes "now" for file dates (a UTC file time) and the local offset at the clock's current moment.
  // Without an offset the system's applies.
  void SetFileTime(uint64_t fileTime, std::optional<int64_t> offsetSeconds = std::nullopt);

  std::vector<uint32_t> delays;

 private:
  uint64_t ms_ = 0;
  uint64_t frequency_ = 1'000'000;
  uint64_t ticksStep_ = 0;
  std::optional<uint64_t> fileTime_;
  uint64_t fileTimeSetAtMs_ = 0;
  std::optional<int64_t> offsetSeconds_;
};

// Installs a new FakeClock as the program's clock (until the test ends) and returns it.
std::shared_ptr<FakeClock> InstallFakeClock();

}  // namespace qlx::test

// Reachable unqualified as well.
using qlx::test::FakeClock;
using qlx::test::InstallFakeClock;
