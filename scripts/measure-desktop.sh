#!/usr/bin/env bash
# The desktop's start-up and memory, measured as a player's machine sees them, side by side with two
# other Debian games: on a private Xvfb screen (black root) with SDL's software renderer, a session
# bus as a desktop has, and a real sound device (a PulseAudio server of its own with a null sink:
# the game opens a PulseAudio stream and the mixer runs in real time, as with speakers).
#
#   scripts/measure-desktop.sh [--runs N] [--game BINARY] [--before BINARY] [--no-others] [--frames N]
#                              [first-frame|memory|level-frames]...
#
# --before: another build of the game (an older one), measured in turn with --game in the same
#   rounds (first-frame, level-frames); both read the baked assets of --game's build.
#
# first-frame: milliseconds from the start of each process to its first screen that is not black
#   (bench/first_frame), the game and alienblaster and chromium-bsu in turn, N rounds; medians.
# memory: the game's peak resident memory (/usr/bin/time -v) over 600 frames (--frames) of 1-1 flown by the
#   bot, with the sound device, N runs; median. The run fails unless the game's stream was open.
# level-frames: the longest frames of levels 4-1 and 1-1 flown by the bot (1,000 frames each, in the
#   window, from KESTRAVA_FRAME_TIMES: each frame's time on the game's thread), N runs; medians of
#   the level's first frame (the room change, which loads what it shows at once) and of its worst
#   frame after it, with the room frame and the atlas pages made in that frame. Not run by default.
# Needs xvfb, dbus, pulseaudio, pulseaudio-utils and, for the comparison, alienblaster and
# chromium-bsu.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=7
frames=600
game="$here/build/release/app/kestrava"
others=1
before=""
what=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --game) game="$2"; shift 2 ;;
    --before) before="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"; shift 2 ;;
    --no-others) others=0; shift ;;
    first-frame|memory|level-frames) what+=("$1"); shift ;;
    *) echo "usage: $0 [--runs N] [--game BINARY] [--before BINARY] [--no-others] [--frames N] [first-frame|memory|level-frames]..." >&2; exit 2 ;;
  esac
done
[ ${#what[@]} -gt 0 ] || what=(first-frame memory)
game="$(cd "$(dirname "$game")" && pwd)/$(basename "$game")"
# Both builds read the baked assets of the game's own build (BUILD/app/kestrava).
[ -n "$before" ] && export KESTRAVA_BAKED="${KESTRAVA_BAKED:-$(dirname "$(dirname "$game")")}"
stopwatch="$here/build/release/bench/first_frame"
for need in Xvfb dbus-daemon pulseaudio pactl /usr/bin/time "$game" "$stopwatch"; do
  command -v "$need" >/dev/null || { echo "measure-desktop: $need is missing" >&2; exit 1; }
done
export PATH="$PATH:/usr/games"
if [ "$others" = 1 ]; then
  for need in alienblaster chromium-bsu; do
    command -v "$need" >/dev/null || { echo "measure-desktop: $need is missing (apt-get install $need, or --no-others)" >&2; exit 1; }
  done
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
display=70
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -br -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display"
# A session bus, as every desktop has (without one, each program's D-Bus library spends a while
# trying to start one).
dbus-daemon --session --fork --address="unix:path=$work/bus" --print-pid=1 >"$work/dbus.pid"
pids+=("$(cat "$work/dbus.pid")")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
# The sound server: its own runtime folder, so it neither finds nor disturbs another.
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
  --load="module-null-sink sink_name=speakers" --load="module-native-protocol-unix" >"$work/pulse.log" 2>&1 &
pids+=($!)
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native" SDL_AUDIODRIVER=pulseaudio
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
pactl info >/dev/null || { echo "measure-desktop: the sound server did not start" >&2; cat "$work/pulse.log" >&2; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
range() { sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'; }

for w in "${what[@]}"; do
  if [ "$w" = first-frame ]; then
    names=(kestrava)
    [ -n "$before" ] && names+=(before)
    [ "$others" = 1 ] && names+=(alienblaster chromium-bsu)
    for n in "${names[@]}"; do : >"$work/$n.ms"; done
    for _ in $(seq "$runs"); do
      for n in "${names[@]}"; do
        case "$n" in
          kestrava) cmd=("$game" --save-dir "$work/save") ;;
          before) cmd=("$before" --save-dir "$work/save") ;;
          *) cmd=("$n") ;;
        esac
        (cd "$work" && "$stopwatch" "${cmd[@]}" 2>/dev/null) >>"$work/$n.ms"
      done
    done
    echo "first visible frame, ms from process start (median of $runs; range):"
    for n in "${names[@]}"; do
      printf "  %-14s %7s   (%s)\n" "$n" "$(median <"$work/$n.ms")" "$(range <"$work/$n.ms")"
    done
  elif [ "$w" = level-frames ]; then
    echo "level frames, ms on the game's thread (median of $runs; range):"
    builds=(kestrava)
    [ -n "$before" ] && builds+=(before)
    for room in rLevel41 rLevel11; do
      for b in "${builds[@]}"; do : >"$work/$b.first"; : >"$work/$b.worst"; done
      for _ in $(seq "$runs"); do
        for b in "${builds[@]}"; do
          bin="$game"
          [ "$b" = before ] && bin="$before"
          rm -rf "$work/save"
          KESTRAVA_FRAME_TIMES="$work/frames" "$bin" --room "$room" --autoplay --frames 1003 --seed 3 \
            --save-dir "$work/save" >/dev/null 2>&1 || { echo "measure-desktop: $room did not run" >&2; exit 1; }
          awk -v r="$room" '$1 == r && $2 == 0 { print $3 }' "$work/frames" >>"$work/$b.first"
          awk -v r="$room" '$1 == r && $2 > 0 && $3 > w { w = $3; at = $2; pages = $4 } END { print w, at, pages }' \
            "$work/frames" >>"$work/$b.worst"
        done
      done
      for b in "${builds[@]}"; do
        printf "  %-9s %-8s first frame %6s (%s)   worst after it %6s (%s; at room frames %s; pages made in it %s)\n" \
          "$room" "$b" "$(median <"$work/$b.first")" "$(range <"$work/$b.first")" \
          "$(awk '{ print $1 }' "$work/$b.worst" | median)" "$(awk '{ print $1 }' "$work/$b.worst" | range)" \
          "$(awk '{ print $2 }' "$work/$b.worst" | tr '\n' ' ' | sed 's/ $//')" \
          "$(awk '{ print $3 }' "$work/$b.worst" | tr '\n' ' ' | sed 's/ $//')"
      done
    done
  else
    : >"$work/rss"
    for _ in $(seq "$runs"); do
      ( sleep 2; pactl list short sink-inputs | wc -l >"$work/streams" ) &
      /usr/bin/time -v "$game" --room rLevel11 --autoplay --frames "$frames" --seed 1 --save-dir "$work/save" \
        >/dev/null 2>"$work/time.log" || { cat "$work/time.log" >&2; exit 1; }
      wait $!
      if [ "$(cat "$work/streams")" -lt 1 ]; then
        echo "measure-desktop: the game opened no sound stream" >&2
        grep kestrava "$work/time.log" >&2 || true
        exit 1
      fi
      awk '/Maximum resident set size/ { print $NF / 1024 }' "$work/time.log" >>"$work/rss"
    done
    printf "peak memory, %s frames of 1-1 with a sound device: %.1f MB (median of %s; range %s)\n" \
      "$frames" "$(median <"$work/rss")" "$runs" "$(range <"$work/rss" | awk -F- '{ printf "%.1f-%.1f", $1, $2 }')"
  fi
done
