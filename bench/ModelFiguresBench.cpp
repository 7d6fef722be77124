// Weapon figures, shot targets, the item hint and the item icon over the sample rifle; run from the source
// root so the sample item data is found.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/SilentRenderer.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/GameContainer.h"
#include "game/model/ShotCell.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitStats.h"
#include "tests/game/model/ScriptedLineOfFireMap.h"

namespace {

// The renderer comes first so that the pictures of the sample items decode when they load.
qlx::IntrusivePtr<qlx::Stuff> SampleRifle() {
  qlx::bench::UseSilentRenderer();
  auto rifle = qlx::MakeIntrusive<qlx::Stuff>();
  rifle->SetPrototype(50001);
  rifle->upgrades[0] = 50031;
  return rifle;
}

void BM_GetAccuracyAt(benchmark::State& state) {
  auto rifle = SampleRifle();
  qlx::UnitStats stats;
  stats.skills.fill(20);
  qlx::UnitBattleState shooter;
  shooter.blind = 0.2f;
  float distance = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rifle->GetAccuracyAt(distance, &stats, &shooter));
    distance = distance > 12.0f ? 0.0f : distance + 0.5f;
  }
}
BENCHMARK(BM_GetAccuracyAt);

void BM_GetDamageAt(benchmark::State& state) {
  auto rifle = SampleRifle();
  qlx::UnitStats stats;
  stats.skills.fill(20);
  float distance = 0.0f;
  int16_t min = 0;
  int16_t max = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rifle->GetDamageAt(distance, -1.0f, min, max, &stats));
    distance = distance > 12.0f ? 0.0f : distance + 0.5f;
  }
}
BENCHMARK(BM_GetDamageAt);

// A cone shot over n candidate cells spread on an open 64 x 64 map.
void BM_CollectTargetCells(benchmark::State& state) {
  auto rifle = SampleRifle();
  qlx::test::ScriptedLineOfFireMap map(64, 64);
  qlx::ShotCellList cells;
  for (int64_t n = 0; n < state.range(0); ++n) {
    qlx::ShotCell cell;
    cell.kind = 3 + static_cast<int32_t>(n % 3);
    cell.id = n;
    cell.cell = qlx::CellPoint(static_cast<int16_t>(20 + n * 7 % 24), static_cast<int16_t>(20 + n * 13 % 24));
    cells.push_back(cell);
  }
  qlx::ShotCellList work;
  for (auto _ : state) {
    work = cells;
    map.calls.clear();
    benchmark::DoNotOptimize(rifle->CollectTargetCells({32, 32}, {40, 34}, work, map, nullptr, nullptr));
  }
}
BENCHMARK(BM_CollectTargetCells)->Arg(10)->Arg(100)->Arg(1000);

void BM_BuildStuffHint(benchmark::State& state) {
  auto rifle = SampleRifle();
  qlx::UnitStats stats;
  stats.skills.fill(20);
  qlx::GameContainer carried;
  auto ammunition = qlx::MakeIntrusive<qlx::Stuff>();
  ammunition->SetPrototype(49000);
  carried.Add(ammunition);
  for (auto _ : state) {
    benchmark::DoNotOptimize(qlx::BuildStuffHint(*rifle, &stats, nullptr, 5, &carried, true, false));
  }
}
BENCHMARK(BM_BuildStuffHint);

// The rifle's icon with its silencer attached and the extras asked for.
void BM_CreateIconNode(benchmark::State& state) {
  auto rifle = SampleRifle();
  for (auto _ : state) {
    benchmark::DoNotOptimize(rifle->CreateIconNode(nullptr, 0, 1));
  }
}
BENCHMARK(BM_CreateIconNode);

}  // namespace
