#pragma once

#include <cstdint>

#include "engine/core/base/Vector2.h"

namespace qlx {

// A viewer of the visibility matrix: the cells within radius of the centre that the eye can see.
struct ViewZone {
  CellPoint eye;
  CellPoint centre;
  int16_t radius = 0;
};

}  // namespace qlx
