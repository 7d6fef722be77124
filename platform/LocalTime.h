#pragma once

#include <ctime>

namespace qlx::platform {

// The current local time, broken down (localtime_r); all zero when the system cannot give it.
std::tm LocalTimeNow();

}  // namespace qlx::platform
