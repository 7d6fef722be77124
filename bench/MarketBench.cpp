#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/ItemScreenBench.h"
#include "client/items/MarketRules.h"
#include "client/items/MarketScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/MarketFilter.h"
#include "game/model/MarketItem.h"
#include "game/model/MarketPage.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"

namespace market_bench {
namespace {

using namespace qlx;

// N listings of a search result in a shuffled order: four kinds, weapons of six types, ties broken by id.
std::vector<MarketSortKey> MarketBenchKeys(int64_t count) {
  std::vector<MarketSortKey> keys;
  keys.reserve(static_cast<size_t>(count));
  uint32_t seed = 12345;
  for (int64_t i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    MarketSortKey key;
    key.id = static_cast<int64_t>(seed % 100000) - 50000;
    key.kind = static_cast<int32_t>(seed >> 8) % 4;
    key.weaponType = static_cast<int32_t>(seed >> 12) % 6;
    key.prototype = static_cast<int32_t>(seed >> 16) % 50;
    key.price = static_cast<int32_t>(seed >> 4) % 5000;
    keys.push_back(key);
  }
  return keys;
}

// The buy grid's ordering (mode 2) of a search result: n log n in the listings.
void BM_MarketSortListings(benchmark::State& state) {
  const std::vector<MarketSortKey> keys = MarketBenchKeys(state.range(0));
  for (auto _ : state) {
    std::vector<MarketSortKey> sorted = keys;
    SortMarketListings(sorted, 2);
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MarketSortListings)->Arg(100)->Arg(10000)->Complexity(benchmark::oNLogN);

// A search result of n listings of the sample rifle and medkit, every third an auction, every fifth with
// a bid.
IntrusivePtr<MarketPage> MarketBenchPage(int64_t count) {
  auto page = MakeIntrusive<MarketPage>(MakeIntrusive<MarketFilter>());
  for (int64_t i = 0; i < count; ++i) {
    auto stuff = MakeIntrusive<Stuff>();
    stuff->SetPrototype(i % 2 == 0 ? 50001 : 20001);
    stuff->id = 1000 + i;
    auto listing = MakeIntrusive<MarketItem>(0, 0, stuff, static_cast<int32_t>(100 + i * 7 % 900),
                                             std::u16string(), i % 3 == 0);
    listing->bid = i % 5 == 0 ? listing->price + 100 : 0;
    page->listings.push_back(listing);
  }
  page->found = static_cast<int32_t>(count);
  return page;
}

// The market screen on its real layout over the silent GL table: the block font in slots 0 to 2, the
// sample styles and stuff prototypes, a level-12 player.
struct MarketScreenBench {
  MarketScreenBench() { bench::UseItemScreenSetup(0); }
};

// The buy grid of a page of n listings, sorted and one cell each: linear in the listings.
void BM_MarketBuildBuyList(benchmark::State& state) {
  static MarketScreenBench setup;
  GameClient::Instance().SetMarketPage(MarketBenchPage(state.range(0)));
  const auto screen = MakeIntrusive<MarketScreen>();
  screen->SelectPage(MarketScreen::kBuyPage);
  for (auto _ : state) {
    screen->BuildBuyList();
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
  GameClient::Instance().SetMarketPage(nullptr);
}
BENCHMARK(BM_MarketBuildBuyList)->Arg(100);

}  // namespace
}  // namespace market_bench
