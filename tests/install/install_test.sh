#!/usr/bin/env bash
# The game installed into a prefix of its own (one with a space in it, as a player's folders may
# have): every file in its place, the desktop entry valid and naming the installed game, the icon at
# each size, and the installed game playing from the prefix alone: the same screenshot as the build
# tree's game, a failure naming the prefix's file when one of its files is taken away, and its window
# opening on SDL's display without a screen.
#   install_test.sh BUILD_DIR BUILT_GAME
set -euo pipefail
build="$1"
built="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/kestrava install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/pre fix"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

game="$prefix/bin/kestrava"
entry="$prefix/share/applications/kestrava.desktop"
[ -x "$game" ] || fail "no game in bin/"
for f in data/paths.json data/schedules.json data/rooms/rLevel11.tmj assets/art/player/manifest.json \
         assets/atlas/0.5/index.json assets/atlas/1.0/index.json assets/sounds/index.json \
         assets/text/fonts/fonts.json; do
  [ -f "$prefix/share/kestrava/$f" ] || fail "share/kestrava/$f is not installed"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/kestrava.svg" ] || fail "no scalable icon"

# Each PNG icon is a PNG of its folder's size.
for size in 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/kestrava.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  got="$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')"
  [ "$(head -c8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  [ "$got" = "${size}x${size}" ] || fail "$png is $got"
done

desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx "Exec=\"$game\"" "$entry" || fail "the entry's Exec does not name the installed game: $(grep ^Exec "$entry")"
grep -qx "TryExec=$game" "$entry" || fail "the entry's TryExec does not name the installed game"
grep -qx "Icon=kestrava" "$entry" || fail "the entry's icon is not the installed one"

# The installed game plays from anywhere as the built one does, picture for picture.
run_args=(--headless --frames 700 --seed 7 --screenshot "$work/shot.png" --at 690)
(cd / && "$game" "${run_args[@]}" --save-dir "$work/save1") || fail "the installed game did not run"
mv "$work/shot.png" "$work/installed.png"
"$built" "${run_args[@]}" --save-dir "$work/save2" || fail "the built game did not run"
cmp -s "$work/installed.png" "$work/shot.png" || fail "the installed game's picture differs from the built game's"

# It reads the prefix's files, not the build tree's.
mv "$prefix/share/kestrava/data/paths.json" "$work/paths.json"
if (cd / && "$game" --headless --frames 10 --save-dir "$work/save1" 2>"$work/err.txt"); then
  fail "the installed game ran without its paths"
fi
grep -qF "$prefix/share/kestrava/data/paths.json" "$work/err.txt" || fail "not the prefix's file: $(cat "$work/err.txt")"
mv "$work/paths.json" "$prefix/share/kestrava/data/paths.json"

# Its window, pictures and sounds from the prefix.
(cd / && SDL_VIDEODRIVER=dummy "$game" --frames 60 --save-dir "$work/save1" 2>"$work/err.txt") ||
  fail "the installed game's window did not run: $(cat "$work/err.txt")"
[ ! -s "$work/err.txt" ] || fail "the installed game's window complained: $(cat "$work/err.txt")"
echo "installed into $prefix and played"
