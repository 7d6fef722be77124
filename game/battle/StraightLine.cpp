/*
 * Walks from one cell to another along the longer axis, adding a fixed slope to the other
 * coordinate at each step. From (0, 0) to (4, 2) the slope is 0.5, y runs through 0.5, 1.0 and
 * 1.5, and the inner cells are (1, 1), (2, 1) and (3, 2).
 */
#include "game/battle/StraightLine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace qlx {

namespace {

// floor(v + 0.5f): the sum in single precision, the floor in double, truncated to int16.
int16_t RoundHalfUp(float v) {
  const float shifted = v + 0.5f;
  return static_cast<int16_t>(static_cast<int32_t>(std::floor(static_cast<double>(shifted))));
}

}  // namespace

void StraightLine(CellPoint from, CellPoint to, std::vector<CellPoint>& cells) {
  cells.clear();
  cells.push_back(from);
  // Without this return both distances would be 0, the slope would be 0 / 0 and the cell would be
  // listed twice.
  if (from == to) return;
  const int32_t dx = int32_t(to.x) - int32_t(from.x);
  const int32_t dy = int32_t(to.y) - int32_t(from.y);
  const int32_t adx = std::abs(dx);
  const int32_t ady = std::abs(dy);
  if (adx > ady) {
    const int32_t step = dx > 0 ? 1 : -1;
    const float slope = static_cast<float>(dy) / static_cast<float>(adx);
    float yf = static_cast<float>(from.y);
    cells.reserve(static_cast<size_t>(adx) + 1);
    for (int32_t i = 1; i < adx; ++i) {
      yf = yf + slope;
      cells.emplace_back(static_cast<int16_t>(from.x + i * step), RoundHalfUp(yf));
    }
  } else {
    const int32_t step = dy > 0 ? 1 : -1;
    const float slope = static_cast<float>(dx) / static_cast<float>(ady);
    float xf = static_cast<float>(from.x);
    cells.reserve(static_cast<size_t>(ady) + 1);
    for (int32_t i = 1; i < ady; ++i) {
      xf = xf + slope;
      cells.emplace_back(RoundHalfUp(xf), static_cast<int16_t>(from.y + i * step));
    }
  }
  // The end is stored as given, so rounding errors summed up in the loop cannot shift it.
  cells.push_back(to);
}

}  // namespace qlx
