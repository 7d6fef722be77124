#pragma once

#include <cstdint>
#include <ctime>

namespace qlx::platform {

// The current local time, broken down (localtime_r); all zero when the system cannot give it.
std::tm LocalTimeNow();
// A time given in seconds since 1970, broken down as local time; all zero when it cannot be.
std::tm LocalTimeOf(int64_t unix_seconds);

}  // namespace qlx::platform
