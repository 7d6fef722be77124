/*
 * Converts the current time or a given Unix time to local calendar time through the reentrant
 * localtime_r; a failed lookup or conversion yields a zeroed std::tm.
 */
#include "platform/LocalTime.h"

namespace qlx::platform {

std::tm LocalTimeNow() {
  std::tm result{};
  const std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &result) == nullptr) return std::tm{};
  return result;
}

std::tm LocalTimeOf(int64_t unix_seconds) {
  std::tm result{};
  const std::time_t time = static_cast<std::time_t>(unix_seconds);
  if (::localtime_r(&time, &result) == nullptr) return std::tm{};
  return result;
}

}  // namespace qlx::platform
