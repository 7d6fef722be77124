/*
 * Formats the counters as one line; byte totals are whole KiB rounded down, so 2047 bytes show as
 * "1K".
 */
#include "client/net/TrafficStats.h"

namespace qlx {

std::string TrafficStats::ToString() const {
  return "in: " + std::to_string(bytesIn / 1024) + "K (x" + std::to_string(datagramsIn) +
         "), out: " + std::to_string(bytesOut / 1024) + "K (x" + std::to_string(datagramsOut) + ")";
}

}  // namespace qlx
