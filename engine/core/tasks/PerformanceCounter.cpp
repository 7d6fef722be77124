/*
 * Reads the clock's counter and converts ticks as whole seconds plus remainder, so large counts
 * aren't multiplied by 1000 directly.
 */
#include "engine/core/tasks/PerformanceCounter.h"

#include "engine/core/tasks/Clock.h"

namespace qlx {

uint64_t GetPerformanceCounter() { return GetClock().Counter(); }

uint64_t TicksToMilliseconds(uint64_t ticks) {
  const uint64_t frequency = GetClock().Frequency();
  if (frequency == 0) return 0;
  return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}

}  // namespace qlx
