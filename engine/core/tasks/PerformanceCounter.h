#pragma once

#include <cstdint>

namespace qlx {

// The high-resolution counter of the clock, in ticks.
uint64_t GetPerformanceCounter();

// Ticks → whole milliseconds, exact in 64-bit integers: t / f * 1000 + t % f * 1000 / f.
uint64_t TicksToMilliseconds(uint64_t ticks);

}  // namespace qlx
