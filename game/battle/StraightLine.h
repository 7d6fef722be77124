#pragma once

#include <vector>

#include "engine/core/base/Vector2.h"

namespace qlx {

// The cells of the straight line from one cell to another, both ends included, into `cells` (cleared
// first). The major axis steps by one cell; the minor coordinate is rounded half up in single precision.
// When |dx| = |dy| the y axis is the major one.
void StraightLine(CellPoint from, CellPoint to, std::vector<CellPoint>& cells);

}  // namespace qlx
