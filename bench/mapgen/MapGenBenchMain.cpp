// bench_mapgen: checks the seed-1 golden dumps first, then times map generation and compound placement.
// Run from the source root so the sample data, the scaled settings and the golden dumps are found.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/mapgen/MapGenBenchCases.h"

int main(int argc, char** argv) {
  if (!qlx::bench::GoldenSeedOneMatches()) return 1;
  qlx::bench::RegisterSettingBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
