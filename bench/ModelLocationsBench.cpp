// Loading the locations file and reading clan battle records; run from the source root so the sample data
// is found.
#include <benchmark/benchmark.h>

#include "game/model/LocationManager.h"

namespace {

void BM_LocationManagerLoadSample(benchmark::State& state) {
  qlx::LocationManager manager;
  for (auto _ : state) {
    manager.Load(qlx::LocationManager::kDefaultPath);
    benchmark::DoNotOptimize(manager.GetAreas().size());
  }
  if (manager.GetAreas().size() != 3) state.SkipWithError("the sample did not load");
}
BENCHMARK(BM_LocationManagerLoadSample);

}  // namespace
