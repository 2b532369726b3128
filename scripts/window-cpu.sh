#!/usr/bin/env bash
# What the window costs in CPU under a virtual display (Xvfb), the display server included: the
# main menu, a busy game (the bot's recorded level 1 played back), and beside them a bare SDL
# program that only clears and presents at the same size and rate. Each figure is % of one core
# over SECONDS, after a settling time.
#   scripts/window-cpu.sh [--seconds S] [--bin PROGRAM] [--bare PROGRAM] [--render-bench PROGRAM]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=5
settle=3
bin=build/default/app/bunstack
bare=build/default/bench/bench_bare_window
render=build/default/bench/bench_render
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --bin) bin="$2"; shift 2 ;;
    --bare) bare="$2"; shift 2 ;;
    --render-bench) render="$2"; shift 2 ;;
    *) echo "usage: scripts/window-cpu.sh [--seconds S] [--bin P] [--bare P] [--render-bench P]" >&2
       exit 2 ;;
  esac
done
for p in "$bin" "$bare"; do
  [ -x "$p" ] || { echo "window-cpu: build first ($p is missing)" >&2; exit 2; }
done
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Our own virtual display, so its server's CPU can be read.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "window-cpu: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy

ticks() {  # user + system clock ticks of a process so far
  awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0
}
hz=$(getconf CLK_TCK)

measure() {  # label command...: prints the command's and the display server's % of one core
  local label=$1; shift
  "$@" >"$work/out" 2>&1 &
  local pid=$!
  sleep "$settle"
  local p0 x0 p1 x1
  p0=$(ticks "$pid"); x0=$(ticks "$xvfb")
  sleep "$seconds"
  p1=$(ticks "$pid"); x1=$(ticks "$xvfb")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v l="$label" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { a = 100 * p / hz / s; b = 100 * x / hz / s;
             printf "%-28s %6.1f %% + display server %5.1f %% = %6.1f %%\n", l, a, b, a + b;
             print a + b > "/dev/stderr" }' 2>"$work/last"
}

fresh="$work/prefs.sqlite"
run=$((settle + seconds + 30))
echo "CPU, % of one core, over ${seconds} s under Xvfb at 1280x720:"
measure "menu" "$bin" --scene Menu-c# --prefs "$fresh-menu"
menu=$(cat "$work/last")
measure "bare window at 60 fps" "$bare" --fps 60 --seconds "$run"
bare60=$(cat "$work/last")
measure "busy game (bot's level 1)" "$bin" --scene Game-c# --seed 6 --prefs "$fresh-game" \
  --input docs/screenshots/bot-level1.txt
game=$(cat "$work/last")
measure "bare window at 50 fps" "$bare" --fps 50 --seconds "$run"
bare50=$(cat "$work/last")
awk -v m="$menu" -v b="$bare60" -v g="$game" -v c="$bare50" 'BEGIN {
  if (b > 0) printf "menu / bare window:  %.1fx\n", m / b;
  if (c > 0) printf "game / bare window:  %.1fx\n", g / c }'

# A game's own frames: the drawn-frame benchmark's time per frame, times its 50 frames a second.
if [ -x "$render" ]; then
  ms=$("$render" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
       awk '/_median/ { for (i = 1; i <= NF; i++) if ($i ~ /^ms_per_frame=/) {
              sub("ms_per_frame=", "", $i); sub("m$", "", $i); print $i } }')
  if [ -n "$ms" ]; then
    awk -v ms="$ms" -v g="$game" 'BEGIN {
      own = ms * 50 / 10;
      printf "game frames alone:   %.2f ms drawn x 50 = %.1f %%; the window costs %.2fx that\n",
             ms, own, g / own }'
  fi
fi
