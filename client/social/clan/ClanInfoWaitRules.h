#pragma once

#include <cstdint>

namespace qlx {

// A clan information request waits this long for its answer; meanwhile the screen that sent it shows that
// it waits.
inline constexpr int64_t kClanInfoWaitMs = 10000;
// Whether the request sent at requestedAt (0: none) still waits at now: not answered and not timed out.
constexpr bool ClanInfoAwaited(int64_t now, int64_t requestedAt, bool answered) {
  return requestedAt != 0 && !answered && now - requestedAt < kClanInfoWaitMs;
}

}  // namespace qlx
