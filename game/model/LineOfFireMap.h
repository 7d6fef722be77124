#pragma once

#include <cstdint>

#include "engine/core/base/Vector2.h"

namespace qlx {

// What the weapon figures ask of the battle map; the battle adapts its map to it.
class LineOfFireMap {
 public:
  virtual ~LineOfFireMap() = default;

  // 0 <= x < width and 0 <= y < height.
  virtual bool IsValidCell(CellPoint cell) const = 0;
  // False beyond range or with an invalid cell. Walks the cell line: cells of an obstacle type at most
  // the limit pass. At the first one above it, with a stop cell asked for, the stop receives the last
  // free cell (stopAtLastFree) or the blocking cell and the answer is false; without one, only a
  // blocking cell other than the target blocks.
  virtual bool IsVisible(CellPoint from, CellPoint to, float range, int32_t limit, CellPoint* stop,
                         bool stopAtLastFree) = 0;
};

}  // namespace qlx
