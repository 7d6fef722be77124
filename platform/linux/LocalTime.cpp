#include "platform/LocalTime.h"

namespace qlx::platform {

std::tm LocalTimeNow() {
  std::tm result{};
  const std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &result) == nullptr) return std::tm{};
  return result;
}

}  // namespace qlx::platform
