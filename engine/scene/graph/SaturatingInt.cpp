/*
 * Converts doubles to int32 without the undefined behaviour of an out-of-range cast.
 */
#include "engine/scene/graph/SaturatingInt.h"

#include <cmath>
#include <limits>

namespace qlx {

int32_t SaturateToInt32(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  if (v <= kMin) return std::numeric_limits<int32_t>::min();
  if (v >= kMax) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

// Halves round up: 2.5 gives 3 and -2.5 gives -2, while 3e9 saturates to 2147483647.
int32_t RoundToInt32(double v) { return SaturateToInt32(std::floor(v + 0.5)); }

int32_t TruncToInt32(double v) { return SaturateToInt32(std::trunc(v)); }

}  // namespace qlx
