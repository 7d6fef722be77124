#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/tasks/FileTime.h"

namespace qlx {

// The difference between the server's clock and the local one, in 100 ns units.
class TimeSynchronizer : public Counted {
 public:
  // The server times taken as real: 1990-01-01 to 2200-01-01 (00:00 UTC), in 100 ns units since 1601.
  static constexpr int64_t kEarliestServerTime = 122756256000000000;
  static constexpr int64_t kLatestServerTime = 189025920000000000;

  // A server time outside the plausible range is refused with a log line: the offset is 0 (local clock).
  explicit TimeSynchronizer(int64_t serverTime,
                            int64_t localNow = static_cast<int64_t>(GetFileTimeNow(true)));

  int64_t GetOffset() const { return offset_; }
  // The server's time at the local moment.
  int64_t ServerTimeAt(int64_t localTime) const { return localTime + offset_; }

 private:
  int64_t offset_ = 0;
};

}  // namespace qlx
