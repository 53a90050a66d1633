#!/usr/bin/env bash
# Fuzzes every reader of outside data for SECONDS each (default 600) under AddressSanitizer and
# UndefinedBehaviorSanitizer, as many at once as the machine has cores:
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# New inputs go to build/clang-asan/fuzz-work/<target>, so the seed corpus in fuzz/corpus stays as
# committed; a finding is written to build/clang-asan/fuzz-findings/<target>/ and the script fails.
# Fix it, then copy the input into fuzz/corpus/<target>/ so every later run (and the test
# Fuzz.Corpus.<target>) plays it again. One line per target: its executions and its verdict.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ini input_script command_line room paths schedules manifests replay)
"$here/scripts/sanitize-build.sh" "${targets[@]/#/fuzz_}" >/dev/null
build="$here/build/clang-asan"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp"
jobs="$(nproc 2>/dev/null || echo 2)"

fuzz_one() {
  local t="$1" work="$build/fuzz-work/$1" findings="$build/fuzz-findings/$1" log="$build/fuzz-work/$1.log"
  mkdir -p "$work" "$findings"
  local status=ok
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=16384 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$here/fuzz/corpus/$t" >"$log" 2>&1 || status=FINDING
  local runs
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
  printf '%-14s %10s executions in %ss  %s\n' "$t" "$runs" "$seconds" "$status" >"$build/fuzz-work/$t.result"
}

mkdir -p "$build/fuzz-work"
running=0
for t in "${targets[@]}"; do
  rm -f "$build/fuzz-work/$t.result"
  fuzz_one "$t" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true
failed=0
for t in "${targets[@]}"; do
  cat "$build/fuzz-work/$t.result"
  if ! grep -q ' ok$' "$build/fuzz-work/$t.result"; then
    failed=1
    tail -n 30 "$build/fuzz-work/$t.log"
  fi
done
exit "$failed"
