#pragma once

#include <cstdint>

namespace qlx {

// A server date on the local clock: t minus the server time offset; 0 (no date) stays 0.
int64_t ToLocalTime(int64_t serverTime);
// A local date back on the server's clock: t plus the offset; 0 (no date) stays 0.
int64_t ToServerTime(int64_t localTime);
// The server's clock now: local now plus the offset.
int64_t ServerNow();

}  // namespace qlx
