#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Vector2.h"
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
// deletion. The comparison point for the route finder. Its per-cell records are kept between queries and
// stamped per query, so a query costs what it expands.
class AstarBaseline {
 public:
  AstarResult FindPath(const Matrix<int>& grid, CellPoint start, CellPoint goal);

 private:
  std::vector<uint32_t> stamp_;
  std::vector<int32_t> g_;
  std::vector<int32_t> parent_;
  std::vector<uint8_t> closed_;
  uint32_t query_ = 0;
};

}  // namespace qlx::bench
