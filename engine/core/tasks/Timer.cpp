#include "engine/core/tasks/Timer.h"

#include "engine/core/tasks/PerformanceCounter.h"

namespace qlx {

Timer::Timer() : lastCounter_(GetPerformanceCounter()) { SetPaused(false); }

void Timer::Update() {
  const uint64_t counter = GetPerformanceCounter();
  if (IsRunning()) {
    // The counter is monotonic; a step back (a replaced clock) counts as none.
    const uint64_t difference = counter > lastCounter_ ? counter - lastCounter_ : 0;
    accumulatedTicks_ += difference;
    if (difference != 0) elapsedMs_ = TicksToMilliseconds(accumulatedTicks_);
  }
  lastCounter_ = counter;
}

void Timer::Start(bool run) {
  lastCounter_ = GetPerformanceCounter();
  SetPaused(!run);
}

}  // namespace qlx
