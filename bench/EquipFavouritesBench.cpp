// Applying an equipment preset; run from the source root so the sample item data is found.
#include "client/settings/EquipFavourites.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/settings/EquipGameState.h"
#include "tests/client/settings/EquipTestSupport.h"

namespace {

// A 2000-item storage of rifles with silencers, medkits, ammunition and grenades, and a 30-entry preset
// that every application finds whole, so the containers end as they began after the first call.
void BM_EquipFavouritesApply(benchmark::State& state) {
  auto game = std::make_shared<qlx::test::FixtureGameState>();
  game->inventories[0]->capacity = 40;
  game->storage->capacity = 2100;
  const uint16_t protos[] = {50001, 20001, 49000, 59001};
  for (int64_t id = 1; id <= 2000; ++id) {
    qlx::test::ItemSpec spec{.id = id, .protoId = protos[id % 4]};
    if (spec.protoId == 50001 && id % 8 == 0) spec.upgrades = {50031, 0, 0, 0, 0};
    game->storage->Add(qlx::test::MakeItem(spec));
  }
  qlx::EquipGameStateRegistry::Set(game);
  qlx::EquipFavourites favourites;
  qlx::EquipPreset& preset = *favourites.GetPreset(0, 0);
  for (int32_t i = 0; i < 30; ++i) {
    qlx::EquipPresetEntry entry;
    entry.prototypeId = protos[i % 4];
    if (entry.prototypeId == 50001 && i % 8 == 0) entry.upgrades = {50031, 0, 0, 0, 0};
    preset.entries.push_back(entry);
  }
  preset.slots = {0, 50001, 50001};
  std::vector<uint16_t> missing;
  int32_t result = -1;
  for (auto _ : state) {
    result = favourites.Apply(0, 0, missing);
    benchmark::DoNotOptimize(result);
  }
  if (result != 0) state.SkipWithError("the preset was not found whole");
  qlx::EquipGameStateRegistry::Set(nullptr);
}
BENCHMARK(BM_EquipFavouritesApply)->Unit(benchmark::kMicrosecond);

}  // namespace
