#pragma once

#include <cstdint>

namespace qlx::platform {

// The current UTC time in 100 ns units since 1 January 1601.
uint64_t UtcNowAsFileTime();
// The local time zone's offset from UTC in seconds at the current moment (east positive).
int64_t LocalOffsetSeconds();
// The processor time the calling thread has used so far, in nanoseconds (for measuring).
int64_t ThreadCpuNanoseconds();

}  // namespace qlx::platform
