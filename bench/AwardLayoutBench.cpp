#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "client/items/AwardArrangeRules.h"

namespace award_layout_bench {
namespace {

using namespace qlx;

// Medals of 36 x 48 with a gap in the orders every tenth: rows break by width and by gap.
std::vector<AwardRowItem> AwardBenchItems(int64_t count) {
  std::vector<AwardRowItem> items;
  items.reserve(static_cast<size_t>(count));
  int32_t order = 0;
  for (int64_t i = 0; i < count; ++i) {
    order += i % 10 == 9 ? 2 : 1;
    items.push_back(AwardRowItem{order, 36.0f, 48.0f});
  }
  return items;
}

void BM_LayoutAwardRows(benchmark::State& state) {
  const std::vector<AwardRowItem> items = AwardBenchItems(state.range(0));
  for (auto _ : state) {
    std::vector<AwardRowPlace> places = LayoutAwardRows(items);
    benchmark::DoNotOptimize(places.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutAwardRows)->Arg(18)->Arg(500)->Complexity(benchmark::oN);

}  // namespace
}  // namespace award_layout_bench
