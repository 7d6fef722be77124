#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/ItemScreenBench.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/net/GameClient.h"
#include "client/settings/UserConfig.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"

namespace storage_screen_bench {
namespace {

using namespace qlx;

constexpr uint16_t kStorageBenchProtos[] = {50001, 49000, 10001, 20001, 58001, 50030};

// The storage screen on its real layout over the silent GL table: the block font in slots 0 to 2, the
// sample styles and stuff prototypes, a level-12 player with three units.
struct StorageScreenBenchSetup {
  StorageScreenBenchSetup() {
    const IntrusivePtr<Player> player = bench::UseItemScreenSetup(0);
    player->unitIds = {7001, 7002, 7003};
    GameClient& client = GameClient::Instance();
    for (int32_t i = 0; i < 3; ++i) {
      auto unit = MakeIntrusive<Unit>(7001 + i, 0);
      unit->stats->skills.fill(50);
      client.SetTeamUnit(i, unit);
      client.SetUnitContainer(i, MakeIntrusive<GameContainer>(7001 + i, 12));
    }
    UserConfig::Instance().GetSettings().screenDescriptions[1] = true;
  }
};

// A storage of n items of six sorts.
IntrusivePtr<GameContainer> StorageBenchContainer(int64_t count) {
  auto storage = MakeIntrusive<GameContainer>(77, static_cast<int16_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    auto stuff = MakeIntrusive<Stuff>();
    stuff->SetPrototype(kStorageBenchProtos[i % 6]);
    stuff->id = 1000 + i;
    storage->Add(stuff);
  }
  return storage;
}

// Both grids, slots and captions rebuilt for a storage of n items: linear in the items.
void BM_StorageRebuild(benchmark::State& state) {
  static StorageScreenBenchSetup setup;
  GameClient::Instance().SetStorage(StorageBenchContainer(state.range(0)));
  UnitStorageScreen::ResetStateForTest();
  {
    const auto screen = MakeIntrusive<UnitStorageScreen>(0);
    for (auto _ : state) {
      screen->Rebuild();
      benchmark::ClobberMemory();
    }
    screen->SetNoSend(true);
  }
  state.SetComplexityN(state.range(0));
  GameClient::Instance().SetStorage(nullptr);
}
BENCHMARK(BM_StorageRebuild)->Arg(100)->Arg(1000)->Arg(5000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace storage_screen_bench
