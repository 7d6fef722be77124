#include "engine/core/Timer.h"

#include "engine/core/PerformanceCounter.h"

namespace qlx {

Timer::Timer() : last_counter_(GetPerformanceCounter()) { SetPaused(false); }

void Timer::Update() {
  const uint64_t counter = GetPerformanceCounter();
  if (IsRunning()) {
    const uint64_t difference = counter - last_counter_;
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
