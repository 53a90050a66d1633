#!/usr/bin/env bash
# Installs what is missing (the browser build's toolchain too), builds everything (the browser page
# as well) and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/build.sh"
"$here/scripts/build-web.sh"
cd "$here/build/release"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
