#include "engine/core/Timer.h"

#include "engine/core/PerformanceCounter.h"

namespace qlx {

Timer::Timer() : last_counter_(GetPerformanceCounter()) { SetPaused(false); }

void Timer::Update() {
  const uint64_t counter = GetPerformanceCounter();
  if (IsRunning()) {
    // The counter is monotonic; a step back (a replaced clock) counts as none.
    const uint64_t difference = counter > last_counter_ ? counter - last_counter_ : 0;
    accumulated_ticks_ += difference;
    if (difference != 0) elapsed_ms_ = TicksToMilliseconds(accumulated_ticks_);
  }
  last_counter_ = counter;
}

void Timer::Start(bool run) {
  last_counter_ = GetPerformanceCounter();
  SetPaused(!run);
}

}  // namespace qlx
