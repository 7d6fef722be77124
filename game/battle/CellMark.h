#pragma once

#include <cstdint>

#include "engine/core/base/Vector2.h"

namespace qlx {

// A marked cell of the map: what a known object sees around it. A negative radius is a key that names
// the mark (the cursor, a player's map mark); such a mark adds nothing to the visibility.
struct CellMark {
  CellPoint cell;
  float radius = 0.0f;
  int16_t level = 0;
};

}  // namespace qlx
