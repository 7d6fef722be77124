#pragma once

#include <functional>

#include "engine/core/base/Vector2.h"
#include "game/battle/Matrix.h"

namespace qlx {

// Rings 1..19 around the centre, x outer and y inner, border cells only: the first cell that is seen, free
// and unoccupied and has a diagonal neighbour that is unseen and free (both inside the matrices).
// (-1, -1) when none. Every cell is range-checked, so any centre is safe.
CellPoint FindPetSpawnCellIn(const Matrix<int>& visibility, const Matrix<int>& passability,
                             const std::function<bool(CellPoint)>& occupied, CellPoint centre);

}  // namespace qlx
