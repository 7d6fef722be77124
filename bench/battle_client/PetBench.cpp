// Pets: a random walk rebuilds the pet's route finder over the whole map once per call, so its cost grows
// with the map's cells; a manager tick runs every pet's behaviour once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualPet.h"
#include "client/battle/VisualPetManager.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/Map.h"
#include "game/battle/Matrix.h"

namespace {

using qlx::BattleSession;
using qlx::CellPoint;
using qlx::IntrusivePtr;
using qlx::MakeIntrusive;

// A free, seen side × side battle with a pet manager.
void SetUpPetBattle(int16_t side) {
  // Sizes the view to the map first, then fills the session. Ground, passability and visibility
  // all have the same side, so a cell valid in one is valid in the others.
  qlx::BattleMapView::Instance().Init(side, side, nullptr);
  BattleSession& session = BattleSession::Instance();
  auto map = MakeIntrusive<qlx::Map>(side, side);
  map->GetGround().Fill(0);
  session.visualMap = MakeIntrusive<qlx::VisualMap>(map);
  session.passabilityMatrix = MakeIntrusive<qlx::Matrix<int>>(side, side);
  session.passabilityMatrix->Fill(0);
  session.visibilityMatrix = MakeIntrusive<qlx::Matrix<int>>(side, side);
  session.visibilityMatrix->Fill(1);
  session.petManager = MakeIntrusive<qlx::VisualPetManager>();
  session.battleRunning = true;
}

// Releases what the setup put into the session singleton. Call it after the local pets are gone.
void TearDownPetBattle() {
  BattleSession& session = BattleSession::Instance();
  session.petManager = nullptr;
  session.visualMap = nullptr;
  session.passabilityMatrix = nullptr;
  session.visibilityMatrix = nullptr;
  session.battleRunning = false;
}

void BM_PetRandomWalkPath(benchmark::State& state) {
  const auto side = static_cast<int16_t>(state.range(0));
  SetUpPetBattle(side);
  {
    // The inner block ends the pet's local handle before the teardown drops the manager and the
    // map.
    auto pet = MakeIntrusive<qlx::VisualPet>(77, 9000);
    BattleSession::Instance().petManager->Add(pet);
    const CellPoint centre(static_cast<int16_t>(side / 2), static_cast<int16_t>(side / 2));
    pet->StepTo(centre, -1);
    // Failed walks are only counted in the loop and reported afterwards, which keeps the error
    // handling out of the timed part.
    int64_t empty = 0;
    for (auto _ : state) {
      // Each walk starts from the centre cell and not from the end of the previous path, so the
      // iterations stay comparable.
      const std::vector<CellPoint> path = pet->RandomWalkPath(centre, 2);
      empty += path.empty() ? 1 : 0;
      benchmark::DoNotOptimize(path.data());
    }
    if (empty != 0) state.SkipWithError("a walk on free ground found no route");
    state.SetItemsProcessed(state.iterations() * side * side);
  }
  TearDownPetBattle();
}
// 2,500 cells against 64,516, so linear growth would show as a time about 26 times longer.
BENCHMARK(BM_PetRandomWalkPath)->Arg(50)->Arg(254);

void BM_PetManagerTick(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  SetUpPetBattle(50);
  {
    // These handles let the timed loop reach the pets directly.
    std::vector<IntrusivePtr<qlx::VisualPet>> pets;
    for (int32_t i = 0; i < count; ++i) {
      auto pet = MakeIntrusive<qlx::VisualPet>(100 + i, 9000);
      BattleSession::Instance().petManager->Add(pet);
      // Pets stand six cells apart on row 20: x = 5, 11 and so on up to 35 for six pets. On this
      // 50-cell map at most eight fit, as i = 8 would give x = 53.
      pet->StepTo(CellPoint(static_cast<int16_t>(5 + 6 * i), 20), -1);
      pets.push_back(pet);
    }
    for (auto _ : state) {
      for (const IntrusivePtr<qlx::VisualPet>& pet : pets) pet->UpdateBehaviour();
    }
    // Counts pet updates, not passes, so the rate reads as the cost of a single pet.
    state.SetItemsProcessed(state.iterations() * count);
  }
  TearDownPetBattle();
}
BENCHMARK(BM_PetManagerTick)->Arg(6);

}  // namespace
