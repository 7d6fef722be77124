/*
 * Checks map generation against stored dumps and registers one timed benchmark per sample setting.
 * The check regenerates the seed 1 cases and reports mismatches to stderr, and its result lets the
 * caller refuse to time a generator whose output has changed. Registration only stores a callback
 * for each name; the setting is looked up and maps are generated when the library runs it, so it
 * must come before the benchmarks are run.
 */
#include "bench/mapgen/MapGenBenchCases.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/battle/Map.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapSetting.h"
#include "game/battle/SeededRandom.h"
#include "tools/mapgen_dump/GoldenMapCases.h"
#include "tools/mapgen_dump/MapDump.h"

namespace qlx::bench {

namespace {

constexpr uint16_t kBothImportances = 0x00C0;
constexpr uint32_t kSeedCycle = 1000;

// One sample setting, seeds 1, 2, … cycling; counters: items placed and draws, per map.
void GenerateSetting(benchmark::State& state, const std::string& name) {
  const IntrusivePtr<MapSetting> setting = FindGoldenSetting(name, kScaledSettingFolder);
  if (setting == nullptr) {
    state.SkipWithError("setting not found");
    return;
  }
  uint32_t seed = 0;
  double items = 0;
  double draws = 0;
  std::vector<IntrusivePtr<MapDynamicObject>> objects;
  for (auto _ : state) {
    SeededRandom random;
    // Passes 0 to 999 use seeds 1 to 1000 and pass 1000 starts again at 1, so the time is a mean
    // over many different maps. The + 1 keeps seed 0 out.
    random.Seed(seed % kSeedCycle + 1);
    ++seed;
    const IntrusivePtr<Map> map = setting->Generate(random, objects, kBothImportances);
    items += static_cast<double>(map->GetItems().size());
    draws += random.GetCounter();
    benchmark::DoNotOptimize(map.get());
  }
  // Both sums run over all passes, and kAvgIterations divides them by the iteration count, which
  // gives the value per map.
  state.counters["items"] = benchmark::Counter(items, benchmark::Counter::kAvgIterations);
  state.counters["draws"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);
}

}  // namespace

bool GoldenSeedOneMatches() {
  bool good = true;
  for (const GoldenMapCase& golden : GoldenMapCases()) {
    if (golden.seed != 1) continue;
    const IntrusivePtr<MapSetting> setting = FindGoldenSetting(golden.setting, kScaledSettingFolder);
    const std::string name = GoldenFileName(golden);
    const std::string expected = ReadTextFile(std::string(kGoldenMapFolder) + "/" + name);
    // Must come before the dump below, which dereferences the setting. An empty text counts as a
    // failed read, and the loop goes on so that one run reports all failing cases.
    if (setting == nullptr || expected.empty()) {
      std::fprintf(stderr, "golden self-check: cannot read %s or its setting\n", name.c_str());
      good = false;
      continue;
    }
    const std::string difference =
        FirstDifference(expected, DumpGeneratedMap(*setting, golden.seed, golden.options));
    if (!difference.empty()) {
      std::fprintf(stderr, "golden self-check: %s: %s\n", name.c_str(), difference.c_str());
      good = false;
    }
  }
  return good;
}

void RegisterSettingBenchmarks() {
  for (const GoldenSampleSetting& sample : GoldenSampleSettings()) {
    const std::string name = sample.name;
    // The name is captured by value because the callback runs long after this loop iteration has
    // ended.
    benchmark::RegisterBenchmark(("BM_MapGenSetting/" + name).c_str(), [name](benchmark::State& state) {
      GenerateSetting(state, name);
    })->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace qlx::bench
