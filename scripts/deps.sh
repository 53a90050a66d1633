#!/usr/bin/env bash
# The Debian packages Kestrava builds, runs and tests with (desktop-file-utils checks the installed
# desktop entry; with --sanitize, also those of the clang sanitizer build). Installs the missing ones
# when run as root; otherwise prints the one apt-get line to run. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  librsvg2-dev libcairo2-dev libpango1.0-dev libpng-dev libzstd-dev
  fonts-noto-cjk
  desktop-file-utils
)
# The sanitizer, fuzzing and soak builds (scripts/fuzz.sh, scripts/soak.sh) also need clang 14 with
# its sanitizer and libFuzzer run-time.
if [ "${1:-}" = "--sanitize" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

# shellcheck source=scripts/packages.sh
source "$(dirname "$0")/packages.sh"
find_missing "${packages[@]}"
install_missing Kestrava
