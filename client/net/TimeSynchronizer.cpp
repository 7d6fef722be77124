#include "client/net/TimeSynchronizer.h"

#include "engine/core/log/LogLine.h"

namespace qlx {

TimeSynchronizer::TimeSynchronizer(int64_t serverTime, int64_t localNow) {
  // A server time inside the range and a local one from 1601 on keep the offset, and every later sum with it,
  // far from the limits.
  if (serverTime < kEarliestServerTime || serverTime > kLatestServerTime) {
    LogLine(LogLevel::Warning) << "TimeSynchronizer::TimeSynchronizer: implausible server time " << serverTime
                               << ", the local clock is used";
    return;
  }
  if (localNow < 0) return;
  offset_ = serverTime - localNow;
}

}  // namespace qlx
