#!/usr/bin/env bash
# Configures and builds the clang 14 tree with AddressSanitizer, UndefinedBehaviorSanitizer (with
# float-cast-overflow) and the fuzz targets (build/clang-asan, the clang-asan preset); extra
# arguments name targets.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh" --sanitize
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$here"
cmake --preset clang-asan >/dev/null
# The build runs the bakers, built with the sanitizers too; the font and SVG libraries' caches would
# read as leaks at their exit.
export ASAN_OPTIONS=detect_leaks=0
if [ $# -gt 0 ]; then
  cmake --build build/clang-asan -j "$jobs" --target "$@"
else
  cmake --build build/clang-asan -j "$jobs"
fi
