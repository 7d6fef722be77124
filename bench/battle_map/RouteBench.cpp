// The route finder against the textbook A* on the same grids.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/PairedRatio.h"
#include "bench/battle_map/AstarBaseline.h"
#include "bench/battle_map/BenchGrids.h"
#include "game/battle/RouteManager.h"

namespace qlx::bench {

namespace {

// Takes the cell count from the grid's own matrix and uses it as the N of the complexity fit, so
// times are fitted against area.
void SetCells(benchmark::State& state, const BenchGrid& grid) {
  const int64_t cells = int64_t(grid.cells->GetWidth()) * grid.cells->GetHeight();
  state.SetComplexityN(cells);
  state.counters["cells"] = static_cast<double>(cells);
}

void BM_RouteWave(benchmark::State& state, GridKind kind) {
  const BenchGrid& grid = GetBenchGrid(kind, static_cast<int32_t>(state.range(0)));
  size_t routeLength = 0;
  for (auto _ : state) {
    // The manager is constructed inside the loop because the wave is the work to be timed; one
    // built beforehand would leave only a pointer read.
    RouteManager routes(grid.cells, grid.start);
    benchmark::DoNotOptimize(routes.GetDistances()->GetData());
    // Together with DoNotOptimize on the data pointer, this makes the compiler treat the matrix as
    // read, so the writes that fill it can't be dropped.
    benchmark::ClobberMemory();
  }
  // The length comes from a separate manager after the loop, so building the route adds nothing to
  // the wave's time.
  routeLength = RouteManager(grid.cells, grid.start).BuildRoute(grid.far, false).size();
  SetCells(state, grid);
  state.counters["route_len"] = static_cast<double>(routeLength);
}

// One wave serves all 100 targets, so its cost is spread over them. An iteration's time is for the
// wave plus all routes, while route_len is the mean for one route.
void BM_RouteWaveAnd100Routes(benchmark::State& state, GridKind kind) {
  const BenchGrid& grid = GetBenchGrid(kind, static_cast<int32_t>(state.range(0)));
  size_t routeLength = 0;
  for (auto _ : state) {
    RouteManager routes(grid.cells, grid.start);
    routeLength = 0;
    for (const CellPoint target : grid.targets) routeLength += routes.BuildRoute(target, false).size();
    benchmark::DoNotOptimize(routeLength);
  }
  SetCells(state, grid);
  state.counters["route_len"] = static_cast<double>(routeLength) / static_cast<double>(grid.targets.size());
}

void BM_AstarFar(benchmark::State& state, GridKind kind) {
  const BenchGrid& grid = GetBenchGrid(kind, static_cast<int32_t>(state.range(0)));
  // The searcher is created once and reused in all passes, so its construction isn't part of the
  // time.
  AstarBaseline astar;
  AstarResult result;
  for (auto _ : state) {
    result = astar.FindPath(*grid.cells, grid.start, grid.far);
    benchmark::DoNotOptimize(result.path.data());
  }
  SetCells(state, grid);
  state.counters["route_len"] = static_cast<double>(result.path.size());
  state.counters["expanded"] = static_cast<double>(result.expanded);
}

// Runs a full search for each target, since a search is for one goal only. The totals are reset in
// each pass, and the counters show the mean path length and mean expanded cells per target.
void BM_Astar100Routes(benchmark::State& state, GridKind kind) {
  const BenchGrid& grid = GetBenchGrid(kind, static_cast<int32_t>(state.range(0)));
  AstarBaseline astar;
  size_t routeLength = 0;
  int64_t expanded = 0;
  for (auto _ : state) {
    routeLength = 0;
    expanded = 0;
    for (const CellPoint target : grid.targets) {
      const AstarResult result = astar.FindPath(*grid.cells, grid.start, target);
      routeLength += result.path.size();
      expanded += result.expanded;
    }
    benchmark::DoNotOptimize(routeLength);
  }
  SetCells(state, grid);
  const double targets = static_cast<double>(grid.targets.size());
  state.counters["route_len"] = static_cast<double>(routeLength) / targets;
  state.counters["expanded"] = static_cast<double>(expanded) / targets;
}

// The wave and 100 routes against 100 A* searches to the same targets, in interleaved pairs; a ratio
// (ours / A*) at or below 1 means the route finder is at least as fast.
void BM_RoutesVsAstar(benchmark::State& state, GridKind kind) {
  const BenchGrid& grid = GetBenchGrid(kind, static_cast<int32_t>(state.range(0)));
  AstarBaseline astar;
  // Both sides add their route lengths here, and the value is consumed after the runs, so the
  // compiler can't discard either side's work.
  size_t sink = 0;
  RunPaired(
      state,
      [&] {
        return TimeNs([&] {
          // The wave is built inside the timed part, because its cost belongs to the comparison:
          // one wave and 100 routes stand against 100 complete searches.
          RouteManager routes(grid.cells, grid.start);
          for (const CellPoint target : grid.targets) sink += routes.BuildRoute(target, false).size();
        });
      },
      [&] {
        return TimeNs([&] {
          for (const CellPoint target : grid.targets)
            sink += astar.FindPath(*grid.cells, grid.start, target).path.size();
        });
      });
  benchmark::DoNotOptimize(sink);
  SetCells(state, grid);
}

// Registers three sides for each grid kind and fits the complexity per kind, so open, random and
// maze grids don't share one curve.
#define QLX_GRID_BENCHMARK(function)                                                             \
  BENCHMARK_CAPTURE(function, open, kOpenGrid)->Arg(50)->Arg(128)->Arg(254)->Complexity();       \
  BENCHMARK_CAPTURE(function, random20, kRandomGrid)->Arg(50)->Arg(128)->Arg(254)->Complexity(); \
  BENCHMARK_CAPTURE(function, maze, kMazeGrid)->Arg(50)->Arg(128)->Arg(254)->Complexity()

QLX_GRID_BENCHMARK(BM_RouteWave);
QLX_GRID_BENCHMARK(BM_RouteWaveAnd100Routes);
QLX_GRID_BENCHMARK(BM_AstarFar);
QLX_GRID_BENCHMARK(BM_Astar100Routes);
// Only the smallest and the largest side are compared, and no complexity fit is requested,
// although SetCells still sets its N.
BENCHMARK_CAPTURE(BM_RoutesVsAstar, open, kOpenGrid)->Arg(50)->Arg(254);
BENCHMARK_CAPTURE(BM_RoutesVsAstar, random20, kRandomGrid)->Arg(50)->Arg(254);
BENCHMARK_CAPTURE(BM_RoutesVsAstar, maze, kMazeGrid)->Arg(50)->Arg(254);

}  // namespace

}  // namespace qlx::bench
