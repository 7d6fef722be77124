#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// Traffic counters of one connection.
struct TrafficStats {
  int32_t datagramsOut = 0;
  int32_t datagramsIn = 0;
  int64_t bytesOut = 0;
  int64_t bytesIn = 0;

  // "in: <KiB>K (x<datagrams>), out: <KiB>K (x<datagrams>)"
  std::string ToString() const;
};

}  // namespace qlx
