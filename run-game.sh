#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it; arguments go to the game (see --help).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/build.sh" kestrava >&2
exec "$here/build/release/app/kestrava" "$@"
