#!/usr/bin/env bash
# Remakes the balance table: the bot plays every career level on several seeds, each from a fresh
# store with the levels before it open, and the table shows how each went; the last column shows
# how the same games went at the relaxed pace (customers and the clock half as long again).
#   scripts/balance.sh [--seeds "1 2 3 4"] [--bin build/default/app/bunstack]
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="1 2 3 4"
bin=build/default/app/bunstack
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds="$2"; shift 2 ;;
    --bin) bin="$2"; shift 2 ;;
    *) echo "usage: scripts/balance.sh [--seeds \"1 2 3\"] [--bin PROGRAM]" >&2; exit 2 ;;
  esac
done
[ -x "$bin" ] || { echo "balance: build the game first ($bin is missing)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

play() {  # level seed pace: one bot game, its result line into a file of its own
  local level=$1 seed=$2 pace=$3 prefs="$work/$1-$2-$3.sqlite"
  "$bin" prefs --prefs "$prefs" set userLevelAdvance int $((level - 1)) >/dev/null
  if [ "$pace" = relaxed ]; then "$bin" prefs --prefs "$prefs" set relaxedPace int 1 >/dev/null; fi
  "$bin" bot --level "$level" --seed "$seed" --prefs "$prefs" >"$work/$1-$2-$3.out" || true
}
export -f play
export bin work
for pace in normal relaxed; do
  for level in $(seq 1 24); do for seed in $seeds; do echo "$level $seed $pace"; done; done
done | xargs -P 4 -n 3 bash -c 'play "$0" "$1" "$2"'

# The level's goal and time, as its card on the map has them.
cards=$(python3 - <<'PY'
import json
scene = json.load(open("assets/scenes/career_map.json"))
def walk(o):
    for b in o.get("behaviours", []):
        if b["type"] == "CareerLevelSetup":
            f = b["fields"]
            print(f["levelID"], f["careerGoalBallance"], f["careerAvailableTime"])
    for c in o.get("children", []):
        walk(c)
for o in scene["objects"]:
    walk(o)
PY
)

echo "| level | goal | time | won | time left (s) | stars | money made | served | lost | won relaxed |"
echo "|---:|---:|---:|:---:|---|---|---|---|---|:---:|"
for level in $(seq 1 24); do
  read -r _ goal time <<<"$(grep "^$level " <<<"$cards")"
  won=0; relaxedWon=0; n=0; left=""; stars=""; money=""; served=""; lost=""
  for seed in $seeds; do
    line=$(grep '^bot: ' "$work/$level-$seed-normal.out" || echo "bot: won=0 timeLeft=0 stars=0 money=0 served=0 lost=0")
    get() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<<" ${line#bot: }"; }
    n=$((n + 1))
    if [ "$(get won)" = 1 ]; then won=$((won + 1)); left+="$(get timeLeft) "; stars+="$(get stars) ";
    else left+="lost "; stars+="0 "; fi
    money+="$(get money) "; served+="$(get served) "; lost+="$(get lost) "
    grep -qs '^bot: .* won=1 ' "$work/$level-$seed-relaxed.out" && relaxedWon=$((relaxedWon + 1))
  done
  j() { echo "$1" | xargs | sed 's/ /, /g'; }
  echo "| $level | \$$goal | ${time} s | $won/$n | $(j "$left") | $(j "$stars") | $(j "$money") | $(j "$served") | $(j "$lost") | $relaxedWon/$n |"
done
echo
echo "Seeds $(echo $seeds | sed 's/ /, /g') in each column, in that order; a lost game shows \"lost\" and 0 stars."
