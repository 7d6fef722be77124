#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Vector2.h"

namespace qlx {

// One candidate target of a shot.
struct ShotCell {
  int32_t kind = 0;  // 3 trap, 4 battle unit, 5 map object
  int64_t id = 0;
  CellPoint cell;
  float unused = 0.0f;  // set to 0 by the callers
  float accuracy = 1.0f;
  float distance = 0.0f;
};

using ShotCellList = std::vector<ShotCell>;

}  // namespace qlx
