#!/usr/bin/env bash
# Builds the game as a browser page: build/web/app/kestrava.html with its .js, .wasm and .data (the
# atlas, the baked sounds as Ogg Vorbis, the rooms and the manifests). The page's pictures and
# sounds are baked by the desktop build (build/release), which this builds first.
#
#   scripts/build-web.sh                  build the page
#   scripts/build-web.sh --serve [PORT]   build it, then serve it at http://127.0.0.1:PORT/kestrava.html
#                                         (PORT 8080 unless given) until Ctrl+C
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/web-deps.sh"
"$here/scripts/build.sh" kestrava
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 4 ] && jobs=4
cd "$here"
cmake --preset web >/dev/null
cmake --build build/web -j "$jobs" --target kestrava
if [ "${1:-}" = "--serve" ]; then
  port="${2:-8080}"
  echo "The game: http://127.0.0.1:$port/kestrava.html" >&2
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$here/build/web/app"
fi
