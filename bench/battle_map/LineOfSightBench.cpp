// Lines of sight, visibility and the obstacle rebuild on maps of wall items (no battle view).
#include <benchmark/benchmark.h>

#include <map>
#include <utility>
#include <vector>

#include "bench/battle_map/BenchGrids.h"
#include "game/battle/Map.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/RouteManager.h"
#include "game/battle/SeededRandom.h"
#include "game/battle/StraightLine.h"

namespace qlx::bench {

namespace {

// A "wall-1x1" item on every blocked cell of the bench grid.
Map& GetBenchMap(GridKind kind, int32_t side) {
  // Maps are kept for the whole process and handed out by reference, so benchmarks of the same
  // kind and side work on one object. Whatever a benchmark changes on it is still there for the
  // next one.
  static std::map<std::pair<int32_t, int32_t>, IntrusivePtr<Map>> maps;
  // The index operator inserts a null pointer for a new key, and filling it through this reference
  // stores the map in the cache.
  IntrusivePtr<Map>& map = maps[std::make_pair(static_cast<int32_t>(kind), side)];
  if (map == nullptr) {
    const BenchGrid& grid = GetBenchGrid(kind, side);
    map = MakeIntrusive<Map>(static_cast<int16_t>(side), static_cast<int16_t>(side));
    map->GetGround().Fill(0);
    const IntrusivePtr<MapObjectProto> wall = MapDataRepository::Instance().FindObjectProto("wall-1x1");
    for (int32_t y = 0; y < side; ++y) {
      for (int32_t x = 0; x < side; ++x) {
        if (grid.cells->At(x, y) != RouteManager::kBlocked) continue;
        const CellPoint cell(static_cast<int16_t>(x), static_cast<int16_t>(y));
        map->AddItem(MakeIntrusive<MapItem>(cell, wall), 0);
      }
    }
    map->SetBlockerFlag(false);
    map->SetReserveFlag(false);
    // Runs after the last item is added, so the matrix covers all walls. Callers fetch the map
    // before their timed loop, which keeps this setup out of the results.
    map->UpdateObstacleMatrix();
  }
  return *map;
}

// Both bounds are inclusive, hence the + 1, and x1 and y1 must not be below x0 and y0 or the
// modulo gets a wrong range. x is drawn before y in separate statements, which fixes the order of
// the draws.
CellPoint RandomCell(SeededRandom& random, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t x = x0 + static_cast<int32_t>(random.Next() % static_cast<uint32_t>(x1 - x0 + 1));
  const int32_t y = y0 + static_cast<int32_t>(random.Next() % static_cast<uint32_t>(y1 - y0 + 1));
  return CellPoint(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// Pairs at most `reach` cells apart on each axis, or (reach 0) from one edge region to the opposite one.
std::vector<std::pair<CellPoint, CellPoint>> Pairs(int32_t side, int32_t count, int32_t reach) {
  SeededRandom random;
  random.Seed(4242u + static_cast<uint32_t>(side));
  std::vector<std::pair<CellPoint, CellPoint>> pairs;
  // A tenth of the side, but at least one column. For side 50 the regions are x 0 to 4 and x 45 to
  // 49; for side 254 they are x 0 to 24 and x 229 to 253.
  const int32_t edge = std::max(1, side / 10);
  for (int32_t i = 0; i < count; ++i) {
    if (reach > 0) {
      const CellPoint from = RandomCell(random, 0, 0, side - 1, side - 1);
      // The window is clipped to the map: with reach 20 on side 50, a start at x = 5 allows
      // targets from x = 0 to 25. The target may equal the start.
      const CellPoint to = RandomCell(random, std::max(0, from.x - reach), std::max(0, from.y - reach),
                                      std::min(side - 1, from.x + reach), std::min(side - 1, from.y + reach));
      pairs.emplace_back(from, to);
    } else {
      pairs.emplace_back(RandomCell(random, 0, 0, edge - 1, side - 1),
                         RandomCell(random, side - edge, 0, side - 1, side - 1));
    }
  }
  return pairs;
}

// The complexity fit runs over the number of cells, not the side: 50 counts as 2500 and 254 as
// 64516. A linear result therefore means time proportional to the map's area.
void SetCells(benchmark::State& state, int32_t side) {
  state.SetComplexityN(int64_t(side) * side);
  state.counters["cells"] = static_cast<double>(int64_t(side) * side);
}

// Times one line along the full diagonal. It needs no map, and the output vector lives outside the
// loop so that its final size can be reported as route_len.
void BM_StraightLineCorners(benchmark::State& state) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  std::vector<CellPoint> cells;
  const CellPoint corner(static_cast<int16_t>(side - 1), static_cast<int16_t>(side - 1));
  for (auto _ : state) {
    StraightLine(CellPoint(0, 0), corner, cells);
    benchmark::DoNotOptimize(cells.data());
  }
  SetCells(state, side);
  state.counters["route_len"] = static_cast<double>(cells.size());
}
BENCHMARK(BM_StraightLineCorners)->Arg(50)->Arg(128)->Arg(254)->Complexity();

// One iteration tests the whole batch of pairs, so the reported time has to be divided by `count`
// to get the cost of a single test. The pairs are drawn before the loop and are the same for all
// kinds of one side.
void IsVisiblePairs(benchmark::State& state, GridKind kind, int32_t count, int32_t reach) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  Map& map = GetBenchMap(kind, side);
  const auto pairs = Pairs(side, count, reach);
  int64_t visible = 0;
  for (auto _ : state) {
    // Reset in each pass, so the counter shows the visible pairs of one batch rather than a sum
    // that grows with the iteration count.
    visible = 0;
    for (const auto& [from, to] : pairs)
      visible += map.IsVisible(from, to, 10000.0f, 1, nullptr, false) ? 1 : 0;
    benchmark::DoNotOptimize(visible);
  }
  SetCells(state, side);
  state.counters["visible"] = static_cast<double>(visible);
}

void BM_IsVisibleNear(benchmark::State& state, GridKind kind) { IsVisiblePairs(state, kind, 1000, 20); }
void BM_IsVisibleAcross(benchmark::State& state, GridKind kind) { IsVisiblePairs(state, kind, 100, 0); }

// Uses the same edge-to-edge pairs as BM_IsVisibleAcross, but sums the sizes of the returned
// traces. route_len is that sum for one pass divided by the 100 pairs.
void BM_TraceLineAcross(benchmark::State& state, GridKind kind) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  Map& map = GetBenchMap(kind, side);
  const auto pairs = Pairs(side, 100, 0);
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const auto& [from, to] : pairs) hits += map.TraceLine(from, to, 1).size();
    benchmark::DoNotOptimize(hits);
  }
  SetCells(state, side);
  state.counters["route_len"] = static_cast<double>(hits) / static_cast<double>(pairs.size());
}

// Times one matrix for six viewers on a map with 30 cell marks. Marks and viewers come from one
// generator seeded by the side, so changing the number of marks also moves the viewers.
void BM_MakeVisibilityMatrix(benchmark::State& state, GridKind kind) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  Map& map = GetBenchMap(kind, side);
  SeededRandom random;
  random.Seed(99u + static_cast<uint32_t>(side));
  // The library may call this function several times while it settles on an iteration count, and
  // the map is shared, so old marks are dropped before the 30 are added.
  map.ClearCellMarks();
  for (int32_t i = 0; i < 30; ++i) map.AddCellMark(RandomCell(random, 0, 0, side - 1, side - 1), 12.0f, 2);
  std::vector<ViewZone> viewers;
  for (int32_t i = 0; i < 6; ++i) {
    const CellPoint cell = RandomCell(random, 0, 0, side - 1, side - 1);
    viewers.push_back(ViewZone{cell, cell, 12});
  }
  for (auto _ : state) {
    IntrusivePtr<Matrix<int>> visible = map.MakeVisibilityMatrix(viewers);
    benchmark::DoNotOptimize(visible->GetData());
  }
  // Takes the marks off the cached map again, so they don't carry over into benchmarks that use it
  // later.
  map.ClearCellMarks();
  SetCells(state, side);
}

void BM_ObstacleRebuild(benchmark::State& state, GridKind kind) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  Map& map = GetBenchMap(kind, side);
  for (auto _ : state) {
    // The flag is set in every pass because the read after it is what sets off the rebuild being
    // timed. Set once before the loop, it could affect only the first pass.
    map.SetDirty();
    benchmark::DoNotOptimize(map.GetObstacleAt(CellPoint(0, 0)));
  }
  SetCells(state, side);
  state.counters["items"] = static_cast<double>(map.GetItems().size());
}

// Each use registers nine runs, three sides for each of three kinds, with a separate complexity
// fit per kind. The last line has no semicolon, so the place of use supplies it.
#define QLX_MAP_BENCHMARK(function)                                                              \
  BENCHMARK_CAPTURE(function, open, kOpenGrid)->Arg(50)->Arg(128)->Arg(254)->Complexity();       \
  BENCHMARK_CAPTURE(function, random20, kRandomGrid)->Arg(50)->Arg(128)->Arg(254)->Complexity(); \
  BENCHMARK_CAPTURE(function, maze, kMazeGrid)->Arg(50)->Arg(128)->Arg(254)->Complexity()

QLX_MAP_BENCHMARK(BM_IsVisibleNear);
QLX_MAP_BENCHMARK(BM_IsVisibleAcross);
QLX_MAP_BENCHMARK(BM_TraceLineAcross);
QLX_MAP_BENCHMARK(BM_MakeVisibilityMatrix);
QLX_MAP_BENCHMARK(BM_ObstacleRebuild);

}  // namespace

}  // namespace qlx::bench
