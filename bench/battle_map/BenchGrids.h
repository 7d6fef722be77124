#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/battle/Matrix.h"

namespace qlx::bench {

enum GridKind : int32_t { kOpenGrid = 0, kRandomGrid = 1, kMazeGrid = 2 };

// A route finder input (0 free, 999999999 blocked) with its start (0, 0), a far target and 100 seeded
// targets, all reachable from the start.
struct BenchGrid {
  IntrusivePtr<Matrix<int>> cells;
  CellPoint start{0, 0};
  CellPoint far;
  std::vector<CellPoint> targets;
};

// Built once per kind and side: open; 20 % of the cells blocked by a seeded generator; a serpentine maze
// of one-cell corridors.
const BenchGrid& GetBenchGrid(GridKind kind, int32_t side);
std::string GridKindName(GridKind kind);

}  // namespace qlx::bench
