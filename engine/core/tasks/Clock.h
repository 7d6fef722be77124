#pragma once

#include <cstdint>
#include <memory>

namespace qlx {

// The one time source of timers, the scheduler's sleep and the frame pacing.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t Counter() = 0;       // high-resolution counter
  virtual uint64_t Frequency() = 0;     // counter ticks per second
  virtual uint64_t Ticks() = 0;         // milliseconds
  virtual void Delay(uint32_t ms) = 0;  // sleep
  // Sleeps up to ms, ending at once when an input event arrives (the event stays queued); clocks
  // without events just sleep.
  virtual void WaitForEvent(uint32_t ms) { Delay(ms); }
  // Now as a UTC file time (100 ns units since 1601); the system's unless overridden.
  virtual uint64_t FileTimeNow();
  // Local time minus UTC in seconds; the system's unless overridden.
  virtual int64_t LocalOffsetSeconds();
};

// The current clock: SDL's unless a test set another.
Clock& GetClock();

// Seam: replaces the clock; null restores SDL's.
void SetClockForTest(std::shared_ptr<Clock> clock);

}  // namespace qlx
