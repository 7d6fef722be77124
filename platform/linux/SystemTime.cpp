#include "platform/SystemTime.h"

#include <time.h>

namespace qlx::platform {

namespace {

// Seconds from 1 January 1601 to 1 January 1970.
constexpr uint64_t kEpochDifference = 11644473600ull;

}  // namespace

uint64_t UtcNowAsFileTime() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<uint64_t>(now.tv_sec) + kEpochDifference) * 10000000ull +
         static_cast<uint64_t>(now.tv_nsec) / 100;
}

int64_t LocalOffsetSeconds() {
  // localtime_r need not read TZ again by itself.
  ::tzset();
  const time_t now = ::time(nullptr);
  tm local{};
  if (::localtime_r(&now, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

int64_t ThreadCpuNanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace qlx::platform
