#!/usr/bin/env bash
# Runs each benchmark case of a program once at the smallest size that exercises it: the bench tests, a
# smoke that keeps the benchmarks from rotting (time them by running the program itself).
# Usage: bench/smoke.sh <program> [benchmark flags...]
# A case is a benchmark name with its size arguments left out. An argument position is a size where its
# largest value is at least four times its smallest (100 .. 61440, 8 .. 32 MiB); other positions (kinds,
# modes, 0/1) keep every value. Of each case the smallest non-zero size runs.
set -euo pipefail
program=${1:?usage: bench/smoke.sh <program> [benchmark flags...]}
shift
names=$("$program" --benchmark_list_tests=true "$@")
filter=$(awk -F/ '
  { line[NR] = $0; n[NR] = NF; for (i = 1; i <= NF; i++) part[NR, i] = $i
    family = ""
    for (i = 1; i <= NF; i++) family = family "/" ($i ~ /^[0-9]+$/ ? "#" : $i)
    fam[NR] = family
    for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+$/) {
      v = $i + 0
      if (!((family, i) in lo) || v < lo[family, i]) lo[family, i] = v
      if (!((family, i) in hi) || v > hi[family, i]) hi[family, i] = v
    }
  }
  END {
    for (r = 1; r <= NR; r++) {
      key = ""; rank = ""
      for (i = 1; i <= n[r]; i++) {
        f = fam[r]; p = part[r, i]
        if (p ~ /^[0-9]+$/ && hi[f, i] >= 4 * (lo[f, i] > 1 ? lo[f, i] : 1)) {
          key = key "/#"
          # Zero sizes rank last: a size of nothing may not exercise the case.
          rank = rank "/" (p == 0 ? "9999999999999" : substr("0000000000000" p, length(p) + 1))
        } else {
          key = key "/" p
        }
      }
      if (!(key in best) || rank < bestRank[key]) { best[key] = r; bestRank[key] = rank }
    }
    for (key in best) keep[best[key]] = 1
    out = ""
    for (r = 1; r <= NR; r++) if (r in keep) {
      name = line[r]
      gsub(/[][\\.^$|()*+?{}]/, "\\\\&", name)
      out = out (out == "" ? "" : "|") name
    }
    print "^(" out ")$"
  }' <<<"$names")
exec "$program" --benchmark_filter="$filter" "$@"
