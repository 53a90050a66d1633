#!/usr/bin/env bash
# The browser test: builds the page (scripts/build-web.sh) and plays it in headless Chromium
# (page_test.mjs). Where the web toolchain is not installed it says so and exits 77, which ctest
# counts as skipped; scripts/web-deps.sh (run by ./run-tests.sh) installs it. The screenshots of each
# step stay in $KESTRAVA_WEB_SHOTS (default /tmp/kestrava-web-shots).
set -uo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
if ! why="$("$here/scripts/web-deps.sh" --check)"; then
  echo "SKIPPED: $why; scripts/web-deps.sh installs it (./run-tests.sh runs it)"
  exit 77
fi
"$here/scripts/build-web.sh" || exit 1
PLAYWRIGHT_CORE="$here/build/web-node/node_modules/playwright-core" CHROMIUM=/usr/bin/chromium \
  exec node "$here/tests/web/page_test.mjs" "$here/build/web/app" "${KESTRAVA_WEB_SHOTS:-/tmp/kestrava-web-shots}"
