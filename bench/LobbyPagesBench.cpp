/*
 * Times the building of two lobby views from model data: the map screen's rows and the panel of a
 * single outpost. Each benchmark fills its model objects once from plain index arithmetic, so
 * input is identical on every run, then calls the builder repeatedly on it. Both take clan names
 * from the same kind of generated tag block and use one fixed time instead of the clock. Rates are
 * reported per area or per registered clan.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>

#include "client/lobby/LobbyOutpostPanel.h"
#include "client/lobby/MapScreen.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/BlockpostSettings.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationArea.h"

namespace lobby_pages_bench {
namespace {

using namespace qlx;

constexpr int64_t kBenchNow = 134418018000000000;  // 15/12/2026 09:50:00

IntrusivePtr<ClanTagBlock> BenchTags(int32_t count) {
  auto tags = MakeIntrusive<ClanTagBlock>();
  // Ids run from 1 to count inclusive; callers choose their clan ids to fall in that range.
  for (int32_t id = 1; id <= count; ++id) {
    auto tag = MakeIntrusive<ClanTag>();
    tag->id = static_cast<uint16_t>(id);
    tag->name = "clan" + std::to_string(id);
    tags->Add(tag);
  }
  return tags;
}

// Both lists of the map screen over n areas, every other one an outpost held by some clan.
void BM_BuildMapRows(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  const IntrusivePtr<ClanTagBlock> tags = BenchTags(64);
  std::map<int16_t, IntrusivePtr<LocationArea>> areas;
  for (int32_t id = 1; id <= count; ++id) {
    auto area = MakeIntrusive<LocationArea>();
    area->id = static_cast<uint16_t>(id);
    area->requiredLevelMin = static_cast<uint16_t>(id % 40 + 1);
    area->title = u"Area";
    // Odd areas get no settings here, so both kinds of area pass through the builder in equal
    // numbers.
    if (id % 2 == 0) {
      area->blockpost = MakeIntrusive<BlockpostSettings>();
      // Spreads the values over 0 to 1439 without running in id order: id 38 gives 1406, id 40
      // gives 1480 % 1440 = 40.
      area->blockpost->time = (id * 37) % 1440;
      // Stays within 1 to 64, the ids made by BenchTags(64), so each owner has a tag: id 2 gives
      // clan 3, id 64 gives clan 1.
      area->ownerClanId = static_cast<uint16_t>(id % 64 + 1);
      area->ownerCount = static_cast<uint16_t>(id % 4);
    }
    // The key is signed while the area's own id is unsigned; the two agree for ids up to 32767,
    // far above the 256 used here.
    areas[static_cast<int16_t>(id)] = area;
  }
  for (auto _ : state) benchmark::DoNotOptimize(BuildMapRows(areas, kBenchNow, 5, tags.get()));
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildMapRows)->Arg(16)->Arg(256);

// The outpost page of an outpost with n registered clans, half of them allied.
void BM_BuildOutpostPanel(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  // Two more than the registered clans: id 1 is the owner and 2 to count + 1 register, so every
  // clan in the outpost has a tag.
  const IntrusivePtr<ClanTagBlock> tags = BenchTags(count + 2);
  auto diplomacy = MakeIntrusive<ClanDiplomacyTagBlock>();
  BlockpostInfo outpost;
  outpost.areaId = 5;
  outpost.ownerClanId = 1;
  outpost.ownerCount = 3;
  for (int32_t id = 2; id < count + 2; ++id) {
    outpost.clans.push_back(static_cast<int16_t>(id));
    // Even ids only: with 8 clans, ids 2 to 9 register and 2, 4, 6 and 8 get a diplomacy entry.
    if (id % 2 == 0) diplomacy->Set(MakeIntrusive<ClanDiplomacyTag>(static_cast<int16_t>(id), 2, 0));
  }
  BlockpostSettings settings;
  OutpostContext context;
  // The context is given plain addresses, so settings, tags and diplomacy must outlive the loop
  // that uses it.
  context.settings = &settings;
  context.tags = tags.get();
  context.diplomacy = diplomacy.get();
  context.viewer = {1000, 7, 25, 0, "Alpha1"};
  context.secondsToStart = 600;
  context.localNow = kBenchNow;
  for (auto _ : state) benchmark::DoNotOptimize(BuildOutpostPanel(outpost, context));
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildOutpostPanel)->Arg(8)->Arg(128);

}  // namespace
}  // namespace lobby_pages_bench
