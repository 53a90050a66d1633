#!/usr/bin/env bash
# The browser build's toolchain and libraries, and the browser test's browser. Installs Debian's
# Emscripten (and what fetches and converts the rest) and Chromium when run as root, otherwise
# prints the one apt-get line to run; puts playwright-core (the test's driver of Chromium) into a
# cache; then builds zlib, libpng, SDL2, SDL2_image and SDL2_mixer for the web from Debian's source
# packages into the same cache, which later builds reuse, and points build/web-deps (the libraries)
# and build/web-node (playwright-core) at it. Safe to run again.
#
#   scripts/web-deps.sh          install and build what is missing
#   scripts/web-deps.sh --check  exit 0 when the toolchain is installed, 1 (saying what is missing) if not
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${KESTRAVA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrava-web}"
# The test drives Chromium with this version of playwright-core (npm), pointed at Debian's Chromium.
playwright=playwright-core@1.66.1

packages=(emscripten dpkg-dev vorbis-tools zstd python3 chromium)

# shellcheck source=scripts/packages.sh
source "$here/scripts/packages.sh"
find_missing "${packages[@]}"
# npm comes with some builds of Node.js and as Debian's own package with others.
command -v npm >/dev/null || missing+=(npm)
have_playwright() {
  [ "$(cat "$cache/node/installed" 2>/dev/null)" = "$playwright" ] && [ -d "$cache/node/node_modules/playwright-core" ]
}

if [ "${1:-}" = "--check" ]; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "the web toolchain is not installed (missing: ${missing[*]})"
    exit 1
  fi
  if ! have_playwright; then
    echo "the web toolchain is not installed (missing: $playwright from npm)"
    exit 1
  fi
  exit 0
fi

install_missing "The browser build"

mkdir -p "$here/build" "$cache/node"
# Builds in several trees may share the cache: one fetches and builds at a time.
exec 9>"$cache/lock"
flock 9
if ! have_playwright; then
  echo "Installing $playwright" >&2
  rm -rf "$cache/node/node_modules" "$cache/node/installed"
  npm install --prefix "$cache/node" --no-audit --no-fund --no-save --silent "$playwright" >&2
  echo "$playwright" >"$cache/node/installed"
fi
ln -sfn "$cache/node" "$here/build/web-node"

# Debian's emcc looks for its JavaScript helpers (acorn) among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

mkdir -p "$cache/src"

# The source packages, in build order.
sources=(zlib libpng1.6 libsdl2 libsdl2-image libsdl2-mixer)

# apt-get source needs deb-src lines: this script adds its own beside the deb lines the machine has.
have_deb_src() { apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2$'; }
ensure_deb_src() {
  have_deb_src && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "kestrava: apt has no deb-src entries; add them (as root: scripts/web-deps.sh does it)" >&2
    exit 1
  fi
  local out=/etc/apt/sources.list.d/kestrava-deb-src.sources one=/etc/apt/sources.list.d/kestrava-deb-src.list
  : >"$one"
  rm -f "$out"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$out" ] || continue
    # Each stanza whose types hold "deb" is copied as a deb-src stanza.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*[ \t]deb([ \t]|\n|$)/ { sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
      "$f" >>"$out"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] && [ "$f" != "$one" ] || continue
    sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >>"$one"
  done
  echo "Added deb-src entries for apt-get source; updating the package lists" >&2
  apt-get update -qq >&2
  have_deb_src
}

# The versions apt knows of a source package, newest first.
versions_of() {
  local sorted=() v i
  while read -r v; do
    for ((i = 0; i < ${#sorted[@]}; i++)); do
      dpkg --compare-versions "$v" gt "${sorted[i]}" && break
    done
    sorted=("${sorted[@]:0:i}" "$v" "${sorted[@]:i}")
  done < <(apt-cache showsrc "$1" 2>/dev/null | awk -v p="$1" '/^Package: /{ok=($2==p)} ok && /^Version: /{print $2}' | sort -u)
  printf '%s\n' "${sorted[@]}"
}

# Unpacks a source package into $cache/src/NAME-VERSION (once) and prints that folder. A version
# whose files the archive no longer holds is passed over for the next newest.
fetch_source() {
  local name="$1" v dir
  for dir in "$cache/src/$name"_*/; do
    [ -f "$dir/.unpacked" ] && { echo "${dir%/}"; return 0; }
  done
  ensure_deb_src
  while read -r v; do
    dir="$cache/src/${name}_${v#*:}"
    rm -rf "$dir" "$dir.tmp"
    mkdir -p "$dir.tmp"
    if (cd "$dir.tmp" && apt-get source -qq "$name=$v" >/dev/null 2>"$dir.tmp/apt.log"); then
      local tree
      tree="$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d | head -n1)"
      mv "$tree" "$dir"
      rm -rf "$dir.tmp"
      touch "$dir/.unpacked"
      echo "$dir"
      return 0
    fi
    echo "kestrava: $name $v cannot be fetched; trying an older version" >&2
    rm -rf "$dir.tmp"
  done < <(versions_of "$name")
  echo "kestrava: no version of the source package $name could be fetched" >&2
  exit 1
}

declare -A src
for s in "${sources[@]}"; do src[$s]="$(fetch_source "$s")"; done

# The prefix is named by everything that goes into it: this script's recipe (from the list of
# sources on), the compiler and the sources.
key="$( (sed -n '/^# The source packages, in build order/,$p' "$0"; emcc --version | head -n1; for s in "${sources[@]}"; do basename "${src[$s]}"; done) | sha256sum | cut -c1-16)"
prefix="$cache/prefix-$key"
mkdir -p "$here/build"
if [ -f "$prefix/.complete" ]; then
  ln -sfn "$prefix" "$here/build/web-deps"
  exit 0
fi

echo "Building the web libraries from Debian's sources into $prefix" >&2
rm -rf "$prefix" "$prefix.build"
mkdir -p "$prefix" "$prefix.build"
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 4 ] && jobs=4  # the libraries are small; more jobs gain little
log="$prefix.build/build.log"

# One CMake project for the web, built and installed into the prefix.
build() {
  local name="$1" from="$2"
  shift 2
  local b="$prefix.build/$name"
  echo "  $name" >&2
  if ! { emcmake cmake -S "$from" -B "$b" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
           -DBUILD_SHARED_LIBS=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" "$@" &&
         cmake --build "$b" -j "$jobs" && cmake --install "$b"; } >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "kestrava: building $name for the web failed; the whole log is $log" >&2
    exit 1
  fi
}

# zlib's own CMake project builds every example too; its library is a dozen files, so they are
# compiled here directly.
# (Its configure step would say that unistd.h is there; the flag says it instead.)
build_zlib() {
  cd "${src[zlib]}" || return 1
  mkdir -p "$prefix/include" "$prefix/lib" || return 1
  local objs=() c
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DZ_HAVE_UNISTD_H -c "$c.c" -o "$prefix.build/zlib-$c.o" >>"$log" 2>&1 || return 1
    objs+=("$prefix.build/zlib-$c.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objs[@]}" >>"$log" 2>&1 && cp zlib.h zconf.h "$prefix/include/"
}
echo "  zlib" >&2
if ! (build_zlib); then
  tail -n 30 "$log" >&2
  echo "kestrava: building zlib for the web failed; the whole log is $log" >&2
  exit 1
fi

build libpng "${src[libpng1.6]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -Dld-version-script=OFF

# SDL with its own settings for Emscripten (include/SDL_config_emscripten.h, which SDL_config.h takes
# there): its portable sources and the browser's drivers compiled straight, as SDL's configure step
# would choose them for the web but without its minutes of probing. A CMake package in the prefix
# names the library for SDL2_image, SDL2_mixer and the game.
build_sdl2() {
  cd "${src[libsdl2]}" || return 1
  local objs="$prefix.build/SDL2" files
  mkdir -p "$objs" "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2" || return 1
  shopt -s nullglob
  files=(src/*.c src/{atomic,audio,cpuinfo,dynapi,events,file,haptic,joystick,locale,misc,power,render,sensor,stdlib,thread,timer,video}/*.c
         src/audio/{emscripten,dummy,disk}/*.c src/filesystem/emscripten/*.c src/haptic/dummy/*.c
         src/joystick/{emscripten,virtual}/*.c src/loadso/dlopen/*.c src/locale/emscripten/*.c src/misc/emscripten/*.c
         src/power/emscripten/*.c src/render/{opengles2,software}/*.c src/sensor/dummy/*.c src/thread/generic/*.c
         src/timer/unix/*.c src/video/{emscripten,dummy,yuv2rgb}/*.c)
  shopt -u nullglob
  printf '%s\n' "${files[@]}" |
    xargs -P "$jobs" -I{} sh -c 'emcc -O2 -w -Iinclude -c "$1" -o "$2/$(echo "$1" | tr / _).o"' _ {} "$objs" >>"$log" 2>&1 || return 1
  emar rcs "$prefix/lib/libSDL2.a" "$objs"/*.o >>"$log" 2>&1 || return 1
  cp include/*.h "$prefix/include/SDL2/" || return 1
  local version
  version="$(awk '/#define SDL_(MAJOR|MINOR|PATCHLEVEL)/ { v = v (v ? "." : "") $3 } END { print v }' include/SDL_version.h)"
  cat >"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<CONFIG
# SDL2 for the web, built by scripts/web-deps.sh.
get_filename_component(_sdl2_prefix "\${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(SDL2_VERSION $version)
if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES
    IMPORTED_LOCATION "\${_sdl2_prefix}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "\${_sdl2_prefix}/include;\${_sdl2_prefix}/include/SDL2"
    INTERFACE_SDL2_SHARED FALSE
    COMPATIBLE_INTERFACE_BOOL SDL2_SHARED)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()
set(SDL2_FOUND TRUE)
CONFIG
  cat >"$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<CONFIG
set(PACKAGE_VERSION $version)
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION VERSION_EQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
CONFIG
}
echo "  SDL2" >&2
if ! (build_sdl2); then
  tail -n 30 "$log" >&2
  echo "kestrava: building SDL2 for the web failed; the whole log is $log" >&2
  exit 1
fi

# Pictures: PNG only, read and written without further libraries.
build SDL2_image "${src[libsdl2-image]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF

# Sounds: WAV, and Ogg Vorbis through the decoder that comes inside SDL_mixer's source (the page's
# sounds are compressed).
build SDL2_mixer "${src[libsdl2-mixer]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

# The header-only libraries the game compiles with come from the machine's own Debian packages.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
if [ -d /usr/include/CLI ]; then
  cp -r /usr/include/CLI "$prefix/include/"
  [ -d /usr/share/cmake/CLI11 ] && cp -r /usr/share/cmake/CLI11 "$prefix/share/cmake/"
fi

rm -rf "$prefix.build"
touch "$prefix/.complete"
# Older prefixes are left by older recipes; only the newest few are kept.
ls -dt "$cache"/prefix-*/ 2>/dev/null | tail -n +4 | xargs -r rm -rf
ln -sfn "$prefix" "$here/build/web-deps"
echo "The web libraries are in $prefix" >&2
