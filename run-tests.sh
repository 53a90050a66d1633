#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/build.sh"
cd "$here/build/release"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
