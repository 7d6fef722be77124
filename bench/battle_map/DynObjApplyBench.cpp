// The side's view of the dynamic map objects: one update of 60 records on maps of wall items, and updates
// of thousands of new ids on an open map.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "bench/battle_map/BenchGrids.h"
#include "game/battle/Map.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapDynamicObjectManager.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/RouteManager.h"

namespace qlx::bench {

namespace {

IntrusivePtr<Map> MakeDynObjMap(int32_t side) {
  const BenchGrid& grid = GetBenchGrid(kRandomGrid, side);
  auto map = MakeIntrusive<Map>(static_cast<int16_t>(side), static_cast<int16_t>(side));
  map->GetGround().Fill(0);
  const IntrusivePtr<MapObjectProto> wall = MapDataRepository::Instance().FindObjectProto("wall-1x1");
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      if (grid.cells->At(x, y) != RouteManager::kBlocked) continue;
      map->AddItem(MakeIntrusive<MapItem>(CellPoint(static_cast<int16_t>(x), static_cast<int16_t>(y)), wall),
                   0);
    }
  }
  map->SetBlockerFlag(false);
  map->SetReserveFlag(false);
  map->UpdateObstacleMatrix();
  return map;
}

CellPoint DynObjCell(int32_t side, int32_t index, int32_t shift) {
  const int32_t x = (index * 7 + shift) % side;
  const int32_t y = (index * 13 + 3 * shift) % side;
  return CellPoint(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// 20 own units, 20 foreign units, 10 foreign doors, 10 traps; `phase` moves the units and flips the doors.
MapDynamicObjectManager::ObjectList DynObjRecords(int32_t side, int32_t phase) {
  MapDynamicObjectManager::ObjectList records;
  int64_t id = 1;
  for (int32_t i = 0; i < 40; ++i) {
    auto unit = MakeIntrusive<MapDynamicObject>(4, 0, DynObjCell(side, i, phase), id++);
    unit->team = i < 20 ? 1 : 2;
    unit->viewRadius = 12.0f;
    unit->viewPower = 3;
    records.push_back(unit);
  }
  for (int32_t i = 0; i < 10; ++i) {
    records.push_back(
        MakeIntrusive<MapDynamicObject>(1, static_cast<int8_t>(phase), DynObjCell(side, 40 + i, 0), id++));
  }
  for (int32_t i = 0; i < 10; ++i) {
    auto trap = MakeIntrusive<MapDynamicObject>(3, 0, DynObjCell(side, 50 + i, 0), id++);
    trap->team = 2;
    records.push_back(trap);
  }
  return records;
}

void BM_DynObjApply(benchmark::State& state) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  const IntrusivePtr<Map> map = MakeDynObjMap(side);
  const MapDynamicObjectManager::ObjectList updates[2] = {DynObjRecords(side, 0), DynObjRecords(side, 1)};
  MapDynamicObjectManager manager(1, map, updates[0]);
  manager.Apply(updates[0], nullptr, nullptr);
  const int32_t before = manager.GetRecomputeCount();
  int32_t phase = 1;
  for (auto _ : state) {
    manager.Apply(updates[phase], nullptr, nullptr);
    phase ^= 1;
  }
  state.counters["recomputes"] = benchmark::Counter(static_cast<double>(manager.GetRecomputeCount() - before),
                                                    benchmark::Counter::kAvgIterations);
  state.counters["cells"] = static_cast<double>(int64_t(side) * side);
}
BENCHMARK(BM_DynObjApply)->Arg(50)->Arg(128)->Arg(254)->Unit(benchmark::kMicrosecond);

// Small, so that the visibility it recomputes costs little beside the records.
constexpr int16_t kOpenSide = 64;

IntrusivePtr<Map> MakeOpenMap() {
  auto map = MakeIntrusive<Map>(kOpenSide, kOpenSide);
  map->GetGround().Fill(0);
  map->SetBlockerFlag(false);
  map->SetReserveFlag(false);
  map->UpdateObstacleMatrix();
  return map;
}

// `count` records of distinct new ids, all in sight of the own viewer: own traps, foreign doors, containers,
// destructible objects and units in turn; `state` tells one update from the next.
MapDynamicObjectManager::ObjectList NewIdRecords(int32_t count, int8_t state) {
  MapDynamicObjectManager::ObjectList records;
  records.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t kind = i % 5 + 1;
    const CellPoint cell(static_cast<int16_t>(i % kOpenSide),
                         static_cast<int16_t>(i / kOpenSide % kOpenSide));
    auto record = MakeIntrusive<MapDynamicObject>(kind, state, cell, 1000 + int64_t{i});
    record->team = kind == 3 ? 1 : (kind == 4 ? 2 : 0);
    records.push_back(record);
  }
  return records;
}

// A side that sees the whole open map takes `count` new ids, then a second update that changes each of
// them; the time is both updates.
void BM_DynObjNewIds(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  const IntrusivePtr<Map> map = MakeOpenMap();
  auto viewer = MakeIntrusive<MapDynamicObject>(4, 0, CellPoint(32, 32), 1);
  viewer->team = 1;
  viewer->viewRadius = 100.0f;
  viewer->viewPower = 3;
  const MapDynamicObjectManager::ObjectList first = NewIdRecords(count, 0);
  const MapDynamicObjectManager::ObjectList second = NewIdRecords(count, 1);
  size_t known = 0;
  for (auto _ : state) {
    MapDynamicObjectManager manager(1, map, {viewer});
    manager.Apply(first, nullptr, nullptr);
    manager.Apply(second, nullptr, nullptr);
    known = manager.GetObjects().size();
  }
  state.counters["known"] = static_cast<double>(known);
  state.SetComplexityN(count);
}
BENCHMARK(BM_DynObjNewIds)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qlx::bench
