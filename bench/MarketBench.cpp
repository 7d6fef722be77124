#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "client/items/MarketRules.h"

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

}  // namespace
}  // namespace market_bench
