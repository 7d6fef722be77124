/*
 * Turns the high-resolution counter's ticks into whole milliseconds.
 */
#include "client/net/NetTime.h"

#include "engine/core/tasks/PerformanceCounter.h"

namespace qlx {

int64_t NetNowMs() { return static_cast<int64_t>(TicksToMilliseconds(GetPerformanceCounter())); }

}  // namespace qlx
