/*
 * Counts in 64 bits, so large map sides cannot overflow the product.
 */
#include "client/battle/BirdCounts.h"

#include <algorithm>

namespace qlx {

int32_t BirdCounts(int32_t width, int32_t height, int32_t kinds) {
  if (kinds <= 0) return 0;
  const int64_t cells = int64_t(std::max(width, 0)) * int64_t(std::max(height, 0));
  const int64_t count = std::clamp<int64_t>(cells / 300, 1, 6);
  // More kinds than birds leaves none: 30 × 30 cells make 3 birds, so four kinds get 0 each.
  return int32_t(count / kinds);
}

}  // namespace qlx
