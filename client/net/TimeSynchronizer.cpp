#include "client/net/TimeSynchronizer.h"

namespace qlx {

TimeSynchronizer::TimeSynchronizer(int64_t serverTime, int64_t localNow) : offset_(serverTime - localNow) {}

}  // namespace qlx
