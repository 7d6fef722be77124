/*
 * Estimates stroke thickness in two passes over a mask: the first stores the length of each set
 * cell's horizontal run, the second walks the columns and averages the smaller of that and the
 * vertical run.
 */
#include "client/app/LookStroke.h"

#include <algorithm>

namespace qlx {

double LookStroke::Width(const std::vector<bool>& mask, int32_t width, int32_t height) {
  // The size check keeps every index that at() forms inside the mask.
  if (width <= 0 || height <= 0 || mask.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return 0.0;
  const auto at = [width](int32_t x, int32_t y) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  };
  // Each set cell's horizontal run, then the shorter of it and the vertical one.
  std::vector<int32_t> runs(mask.size(), 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width;) {
      if (!mask[at(x, y)]) {
        ++x;
        continue;
      }
      int32_t end = x;
      while (end < width && mask[at(end, y)]) ++end;
      for (int32_t i = x; i < end; ++i) runs[at(i, y)] = end - x;
      x = end;
    }
  }
  int64_t sum = 0;
  int64_t cells = 0;
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height;) {
      if (!mask[at(x, y)]) {
        ++y;
        continue;
      }
      int32_t end = y;
      while (end < height && mask[at(x, end)]) ++end;
      // For a bar 2 wide and 5 tall, each of the 10 cells adds min(2, 5) = 2, so the mean is 20 /
      // 10 = 2.
      for (int32_t i = y; i < end; ++i) sum += std::min(runs[at(x, i)], end - y);
      cells += end - y;
      y = end;
    }
  }
  return cells > 0 ? static_cast<double>(sum) / static_cast<double>(cells) : 0.0;
}

}  // namespace qlx
