#!/usr/bin/env bash
# Instructions per timed iteration of one benchmark, counted by callgrind over bench::measured() only
# (steady on a shared machine, where times are not).
#   bench/count.sh BUILD_DIR BENCH FILTER ITERATIONS
# e.g. bench/count.sh build/release game_load_bench 'ShotDensity/3000/' 200
set -euo pipefail
build="$1" bench="$2" filter="$3" iterations="$4"
out="$(mktemp)"
valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*bench::measured*' --callgrind-out-file="$out" \
  "$build/bench/$bench" --benchmark_filter="$filter" >/dev/null 2>&1
total="$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')"
rm -f "$out"
echo "$bench $filter: $((total / iterations)) instructions an iteration"
