/*
 * Times one FormatText call that mixes a string, an integer, a rounded fraction, a literal percent
 * sign and 64-bit hexadecimal.
 */
#include "engine/core/text/FormatText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_FormatText(benchmark::State& state) {
  const std::u16string name = u"Player";
  for (auto _ : state) {
    std::u16string text = qlx::FormatText(u"%s has %d credits (%.2f%%), id %I64X", {name, 12345, 67.891, -1});
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatText);

}  // namespace
