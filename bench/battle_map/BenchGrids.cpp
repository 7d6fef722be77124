/*
 * Builds the square test grids the benchmarks share and caches each one for the life of the
 * process. A grid starts as cells from one of three generators, then a route wave from its start
 * shows which cells can be reached, and the far goal and the 100 targets are picked from those
 * alone. All random choices use seeds derived from the side and kind, so separate runs measure the
 * same grids.
 */
#include "bench/battle_map/BenchGrids.h"

#include <map>
#include <utility>

#include "game/battle/RouteManager.h"
#include "game/battle/SeededRandom.h"

namespace qlx::bench {

namespace {

constexpr int32_t kBlocked = RouteManager::kBlocked;
constexpr int32_t kTargets = 100;

IntrusivePtr<Matrix<int>> OpenCells(int32_t side) {
  auto cells = MakeIntrusive<Matrix<int>>(side, side);
  cells->Fill(0);
  return cells;
}

// Exactly a fifth of the cells, never the start.
IntrusivePtr<Matrix<int>> RandomCells(int32_t side) {
  auto cells = OpenCells(side);
  SeededRandom random;
  random.Seed(20240601u + static_cast<uint32_t>(side));
  // A side of 50 gives 2500 cells, so the loop blocks 500 of them. A draw that hits the start or
  // an already blocked cell isn't counted, which keeps the share exact.
  const uint32_t count = static_cast<uint32_t>(side * side);
  uint32_t placed = 0;
  while (placed < count / 5) {
    const uint32_t index = random.Next() % count;
    int& cell = cells->At(static_cast<int32_t>(index % side), static_cast<int32_t>(index / side));
    if (index == 0 || cell != 0) continue;
    cell = kBlocked;
    ++placed;
  }
  return cells;
}

// Every odd row is a wall with one gap, at the right and the left end in turn.
IntrusivePtr<Matrix<int>> MazeCells(int32_t side) {
  auto cells = OpenCells(side);
  for (int32_t y = 1; y < side; y += 2) {
    // Row 1 has its gap at side - 1, row 3 at 0 and row 5 at side - 1 again, so a route must cross
    // the whole width between two walls.
    const int32_t gap = (y / 2) % 2 == 0 ? side - 1 : 0;
    for (int32_t x = 0; x < side; ++x) cells->At(x, y) = x == gap ? 0 : kBlocked;
  }
  return cells;
}

BenchGrid Build(GridKind kind, int32_t side) {
  BenchGrid grid;
  grid.cells = kind == kOpenGrid     ? OpenCells(side)
               : kind == kRandomGrid ? RandomCells(side)
                                     : MazeCells(side);
  const RouteManager wave(grid.cells, grid.start);
  const Matrix<int>& d = *wave.GetDistances();
  std::vector<CellPoint> reachable;
  CellPoint farthest = grid.start;
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      const int32_t value = d.At(x, y);
      // Leaves out walls and cells without a positive distance, the start among them. At least one
      // cell must pass, because the target draw below divides by reachable.size().
      if (value < 1 || value == kBlocked) continue;
      reachable.emplace_back(static_cast<int16_t>(x), static_cast<int16_t>(y));
      if (value > d.AtCell(farthest)) farthest = reachable.back();
    }
  }
  const CellPoint corner(static_cast<int16_t>(side - 1), static_cast<int16_t>(side - 1));
  const int32_t cornerValue = d.AtCell(corner);
  // The corner may be closed: in a maze of side 128, row 127 has its gap at x = 0, so the corner
  // is wall and the farthest reachable cell is used. With sides 50 and 254 the last gap falls on
  // the corner itself.
  grid.far = cornerValue >= 1 && cornerValue != kBlocked ? corner : farthest;
  SeededRandom random;
  // The kind is below 3 and the side is multiplied by 3, so each pair of kind and side gets its
  // own seed: a random grid of side 50 uses 777 + 150 + 1 = 928.
  random.Seed(777u + static_cast<uint32_t>(side) * 3u + static_cast<uint32_t>(kind));
  for (int32_t i = 0; i < kTargets; ++i) grid.targets.push_back(reachable[random.Next() % reachable.size()]);
  return grid;
}

}  // namespace

const BenchGrid& GetBenchGrid(GridKind kind, int32_t side) {
  // Inserting into a std::map leaves existing elements in place, so references handed out earlier
  // stay valid when further grids are built.
  static std::map<std::pair<int32_t, int32_t>, BenchGrid> grids;
  const auto key = std::make_pair(static_cast<int32_t>(kind), side);
  auto found = grids.find(key);
  if (found == grids.end()) found = grids.emplace(key, Build(kind, side)).first;
  return found->second;
}

std::string GridKindName(GridKind kind) {
  return kind == kOpenGrid ? "open" : kind == kRandomGrid ? "random20" : "maze";
}

}  // namespace qlx::bench
