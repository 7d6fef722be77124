// The selected unit's route finder, rebuilt over a square map with 30 units and 20 known enemy traps: the
// matrix is copied, blocked and searched cell by cell, so the cost grows with the cell count. The pet spawn
// search at its worst (nothing within 19 rings) visits the same rings on any map, so it stays flat.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/PetSpawnSearch.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Matrix.h"
#include "game/battle/RouteManager.h"
#include "game/battle/TrapManager.h"
#include "game/model/Player.h"
#include "game/model/Unit.h"

namespace {

using qlx::BattleSession;
using qlx::CellPoint;
using qlx::IntrusivePtr;
using qlx::MakeIntrusive;
using qlx::Matrix;

constexpr int64_t kBenchOwnPlayer = 77;
constexpr int64_t kBenchEnemyPlayer = 88;
constexpr uint16_t kBenchMine = 60201;

void BuildSelectionBattle(int16_t side) {
  qlx::GameClient& client = qlx::GameClient::Instance();
  auto player = MakeIntrusive<qlx::Player>(0, "Alpha1");
  player->id = kBenchOwnPlayer;
  client.SetPlayer(player);
  BattleSession& session = BattleSession::Instance();
  auto passability = MakeIntrusive<Matrix<int>>(side, side);
  passability->Fill(0);
  // A wall every seventh cell of every fifth row.
  for (int32_t y = 0; y < side; y += 5) {
    for (int32_t x = 0; x < side; x += 7) passability->At(x, y) = 3;
  }
  session.passabilityMatrix = passability;
  qlx::GameUnitManager::UnitList units;
  for (int32_t i = 0; i < 30; ++i) {
    auto unit = MakeIntrusive<qlx::GameUnit>();
    unit->SetUnit(MakeIntrusive<qlx::Unit>(1 + i, i < 3 ? kBenchOwnPlayer : kBenchEnemyPlayer));
    unit->GetState().hitPoints = 100;
    unit->MoveTo(
        CellPoint(static_cast<int16_t>((i * 13 + 1) % side), static_cast<int16_t>((i * 29 + 2) % side)), -1);
    units.push_back(unit);
  }
  session.unitManager = MakeIntrusive<qlx::GameUnitManager>(units);
  session.trapManager = MakeIntrusive<qlx::TrapManager>();
  for (int32_t i = 0; i < 20; ++i) {
    const CellPoint cell(static_cast<int16_t>((i * 17 + 3) % side),
                         static_cast<int16_t>((i * 11 + 4) % side));
    session.trapManager->AddTrap(MakeIntrusive<qlx::GameTrap>(kBenchMine, 100 + i, cell, 2));
  }
  session.ownTeam = 1;
  session.turnPlayerId = kBenchOwnPlayer;
  session.selectedUnitId = 1;
}

void BM_RebuildRouteFinder(benchmark::State& state) {
  const auto side = static_cast<int16_t>(state.range(0));
  BuildSelectionBattle(side);
  BattleSession& session = BattleSession::Instance();
  for (auto _ : state) {
    session.RebuildRouteFinder();
    benchmark::DoNotOptimize(session.routeFinder.get());
  }
  if (!session.routeFinder) state.SkipWithError("no route finder was built");
  state.SetItemsProcessed(state.iterations() * side * side);
  session.Reset();
  session.routeFinder = nullptr;
}
BENCHMARK(BM_RebuildRouteFinder)->Arg(50)->Arg(128)->Arg(254);

void BM_FindPetSpawnCell(benchmark::State& state) {
  const auto side = static_cast<int32_t>(state.range(0));
  Matrix<int> seen(side, side);
  seen.Fill(1);
  Matrix<int> passability(side, side);
  passability.Fill(0);
  const CellPoint centre(static_cast<int16_t>(side / 2), static_cast<int16_t>(side / 2));
  for (auto _ : state) {
    const CellPoint found = qlx::FindPetSpawnCellIn(seen, passability, nullptr, centre);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindPetSpawnCell)->Arg(50)->Arg(128)->Arg(254);

}  // namespace
