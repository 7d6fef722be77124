// bench_battle_map: checks the A* baseline against the route finder's distances, then runs the benchmarks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/battle_map/AstarBaseline.h"
#include "bench/battle_map/BenchGrids.h"
#include "game/battle/RouteManager.h"

namespace {

using namespace qlx;
using namespace qlx::bench;

// A* must find a path of distance(target) - 1 steps, as must the route finder; each step one cell.
bool CheckPath(const Matrix<int>& grid, const Matrix<int>& distances, CellPoint start, CellPoint target,
               const std::vector<CellPoint>& path, const char* who, const std::string& name) {
  // The distance matrix counts the start as 1, so a target with distance 5 needs 4 steps and a
  // path of 5 cells.
  const int32_t expected = distances.AtCell(target) - 1;
  bool good = !path.empty() && static_cast<int32_t>(path.size()) - 1 == expected && path.front() == start &&
              path.back() == target;
  // Stops at the first bad step. The sum test rejects a cell repeated in a row, and each cell
  // entered must be exactly 0 in the grid.
  for (size_t i = 1; good && i < path.size(); ++i) {
    const int32_t dx = std::abs(path[i].x - path[i - 1].x);
    const int32_t dy = std::abs(path[i].y - path[i - 1].y);
    good = dx <= 1 && dy <= 1 && dx + dy > 0 && grid.AtCell(path[i]) == 0;
  }
  if (!good) {
    std::fprintf(stderr, "route cross-check failed: %s on %s to (%d, %d): %zu cells, expected %d steps\n",
                 who, name.c_str(), target.x, target.y, path.size(), expected);
  }
  return good;
}

// Runs both searches on nine grids, three kinds by three sides. One A* instance serves all of
// them, so reuse of its records across changing grid sizes is checked as well.
bool CrossCheck() {
  bool good = true;
  AstarBaseline astar;
  for (const GridKind kind : {kOpenGrid, kRandomGrid, kMazeGrid}) {
    for (const int32_t side : {50, 128, 254}) {
      const BenchGrid& grid = GetBenchGrid(kind, side);
      const std::string name = GridKindName(kind) + "/" + std::to_string(side);
      // One route finder per grid is enough, as its distances from the start serve all targets.
      const RouteManager routes(grid.cells, grid.start);
      // A copy, because the grid is held by const reference and the far cell is added to the list.
      std::vector<CellPoint> targets = grid.targets;
      targets.push_back(grid.far);
      for (const CellPoint target : targets) {
        const AstarResult found = astar.FindPath(*grid.cells, grid.start, target);
        // The &= does not short-circuit, so a failure is printed and the remaining checks still
        // run.
        good &= CheckPath(*grid.cells, *routes.GetDistances(), grid.start, target, found.path, "A*", name);
        good &= CheckPath(*grid.cells, *routes.GetDistances(), grid.start, target,
                          routes.BuildRoute(target, false), "RouteManager", name);
      }
    }
  }
  return good;
}

}  // namespace

int main(int argc, char** argv) {
  // A mismatch ends the program with code 1 before any timing, since comparing speeds means little
  // if the two searches disagree on path length.
  if (!CrossCheck()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
