#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/battle/Matrix.h"

namespace qlx::bench {

struct AstarResult {
  // Start to goal, both included; empty when the goal cannot be reached.
  std::vector<CellPoint> path;
  // Cells taken off the open list and expanded.
  int64_t expanded = 0;
};

// A plain A* over a grid (0 free, 999999999 blocked): cost 1 in all eight directions, diagonal steps
// only when both orthogonal sides are free, the Chebyshev distance as heuristic, a binary heap with lazy
// deletion. The comparison point for the route finder.
AstarResult AstarFindPath(const Matrix<int>& grid, CellPoint start, CellPoint goal);

}  // namespace qlx::bench
