#pragma once

// Ratios between two ways of doing the same work, measured in one process with interleaved runs: each
// benchmark iteration times one sample of each side (their order alternating), and the result is the
// median of the per-pair ratios, which a noisy shared machine disturbs far less than separate runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SystemTime.h"

namespace qlx::bench {

// Nanoseconds of this thread's processor time one call of f takes (time spent preempted by the other
// processes of a busy machine does not count).
template <typename F>
double TimeNs(F&& f) {
  const int64_t start = platform::ThreadCpuNanoseconds();
  f();
  return static_cast<double>(platform::ThreadCpuNanoseconds() - start);
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Each side is a callable answering the nanoseconds its sample took (so it can leave set-up out);
// `scale` divides the reference side's time before the ratio (for per-item comparisons).
// Counters: ours_us, ref_us (medians per sample), ratio (median of ours / (ref / scale)).
template <typename Ours, typename Reference>
void RunPaired(benchmark::State& state, Ours&& ours, Reference&& reference, double scale = 1.0) {
  std::vector<double> oursNs;
  std::vector<double> refNs;
  std::vector<double> ratios;
  bool oursFirst = true;
  for (auto _ : state) {
    double a = 0.0;
    double b = 0.0;
    if (oursFirst) {
      a = ours();
      b = reference();
    } else {
      b = reference();
      a = ours();
    }
    oursFirst = !oursFirst;
    oursNs.push_back(a);
    refNs.push_back(b);
    ratios.push_back(b > 0.0 ? a * scale / b : 0.0);
  }
  state.counters["ours_us"] = Median(oursNs) / 1000.0;
  state.counters["ref_us"] = Median(refNs) / 1000.0;
  state.counters["ratio"] = Median(ratios);
}

}  // namespace qlx::bench
