#!/usr/bin/env bash
# Configures and builds the release tree (build/release); extra arguments name targets.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$here/build/release" -j "$jobs" --target "$@"
else
  cmake --build "$here/build/release" -j "$jobs"
fi
