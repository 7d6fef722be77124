#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/tasks/FileTime.h"

namespace qlx {

// The difference between the server's clock and the local one, in 100 ns units.
class TimeSynchronizer : public Counted {
 public:
  explicit TimeSynchronizer(int64_t serverTime,
                            int64_t localNow = static_cast<int64_t>(GetFileTimeNow(true)));

  int64_t GetOffset() const { return offset_; }
  // The server's time at the local moment.
  int64_t ServerTimeAt(int64_t localTime) const { return localTime + offset_; }

 private:
  int64_t offset_;
};

}  // namespace qlx
