#!/usr/bin/env bash
# The soak: the bot plays every level in sequence, over and over, on several seeds at once, under
# AddressSanitizer (with its leak check) and UndefinedBehaviorSanitizer (build/clang-asan):
#   scripts/soak.sh [FRAMES_PER_SEED] [SEEDS]
# The defaults (340,000 frames on each of 3 seeds) make 1,020,000 frames, about 1.6 passes through
# the 24 levels for each seed. It fails on any sanitizer report or leak, on a run that does not end
# cleanly, and on instances or memory that grow (see app/soak.cpp). One line of figures per seed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
frames="${1:-340000}"
seeds="${2:-3}"
"$here/scripts/sanitize-build.sh" kestrava_soak >/dev/null
exe="$here/build/clang-asan/app/kestrava-soak"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp"
pids=()
for ((s = 1; s <= seeds; s++)); do
  "$exe" --seed $((s * 7919)) --frames "$frames" --save-dir "$work/save$s" >"$work/out$s" 2>&1 &
  pids+=($!)
done
failed=0 total=0 peak=0
for ((s = 1; s <= seeds; s++)); do
  if ! wait "${pids[$((s - 1))]}"; then
    echo "soak: seed $((s * 7919)) failed:"
    tail -n 40 "$work/out$s"
    failed=1
    continue
  fi
  line="$(tail -n 1 "$work/out$s")"
  echo "$line"
  total=$((total + $(sed -E 's/.*, ([0-9]+) frames,.*/\1/' <<<"$line")))
  mb="$(sed -E 's/.*peak memory ([0-9]+)\.[0-9] MB.*/\1/' <<<"$line")"
  ((mb > peak)) && peak=$mb
done
echo "soak: $total frames in all on $seeds seeds; peak memory of a run ${peak} MB"
exit "$failed"
