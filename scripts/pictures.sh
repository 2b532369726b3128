#!/usr/bin/env bash
# Makes every picture under docs/screenshots/ that the README shows, from a fresh store each and
# the input scripts kept beside them, so a screen that changes gets its pictures again.
#
#   scripts/pictures.sh [--web] [NAME.png ...]
#   scripts/pictures.sh --list
#
# Needs the default build (build/default/app/bunstack) and xvfb-run. With --web it also makes the
# page's picture, through the web build (build/web/site) and Chromium; without --web that one is
# left as it is. Names given pick the rows to make; none makes them all. --list prints each
# picture and each input script the table names, and makes nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
game="$root/build/default/app/bunstack"
shots="$root/docs/screenshots"

# One row per picture:
#   NAME  FRAMES  SEED  SCENE  INPUT  STORE  [FLAGS...]
# SCENE "-" starts where the game starts (the loading screen). INPUT "-" plays nothing, FILE plays
# docs/screenshots/FILE, FILE<N only its lines before frame N. STORE "-" is a fresh store, else
# KEY=TYPE:VALUE settings joined by commas, set in the fresh store before the run.
read -r -d '' pictures <<'ROWS' || true
game.png               2600  7  Game-c#            -                        -
serving.png            420   6  Game-c#            serving.txt              -
payment.png            452   5  Game-c#            payment.txt              -
coffee.png             600   8  Game-c#            coffee.txt               -
loading.png            0     1  Loading            -                        -
menu.png               30    1  Menu-c#            -                        PlayerMoney=int:1200
menu-en.png            30    1  Menu-c#            -                        PlayerMoney=int:1200,language=text:en
career.png             60    1  LevelSelection-c#  -                        userLevelAdvance=int:1,Level-1=float:30
pause.png              310   7  Game-c#            pause.txt                -
start-card-freeplay.png 60   6  Game-c#            -                        -                          --intro
start-card.png         120   6  -                  guide-level1.txt         -                          --intro
guide-1-customer.png   250   6  -                  guide-level1.txt         -                          --intro
guide-2-bun.png        330   6  -                  guide-level1.txt         -                          --intro
guide-3-patty.png      390   6  -                  guide-level1.txt         -                          --intro
guide-4-light.png      480   6  -                  guide-level1.txt         -                          --intro
guide-5-grill.png      600   6  -                  guide-level1.txt         -                          --intro
guide-6-top.png        650   6  -                  guide-level1.txt         -                          --intro
guide-7-serve.png      690   6  -                  guide-level1.txt         -                          --intro
guide-8-done.png       740   6  -                  guide-level1.txt         -                          --intro
lesson-drink.png       950   6  -                  guide-level1.txt         -                          --intro
lesson-bin.png         460   6  Game-c#            lesson-bin.txt           -                          --intro
end-won.png            1320  6  -                  bot-intro-level1.txt<1282 -                         --intro
end-lost.png           6400  6  -                  bot-level1.txt<600       -
end-career.png         ENDCAREER 2 -               bot-level24.txt<LASTTAP  userLevelAdvance=int:23
lesson-coffee.png      430   8  Game-c#            lesson-coffee.txt        -                          --intro
lesson-coffee-2.png    740   8  Game-c#            lesson-coffee.txt        -                          --intro
lesson-candy.png       1180  6  Game-c#            lesson-candy.txt         guideDrink=int:1,guideCoffee=int:1 --intro
panel_quit.png         120   1  Menu-c#            panel-quit.txt           -                          --panels
panel_privacy.png      160   1  Setting            panel-privacy.txt        -                          --panels
panel_advert.png       120   1  BuyCoinPack-c#     panel-advert.txt         -                          --panels
shop.png               60    1  Shop-c#            -                        PlayerMoney=int:420,shopItem-1=int:1
coins.png              60    1  BuyCoinPack-c#     -                        PlayerMoney=int:420
settings.png           60    1  Setting            -                        -
bot-300.png            300   6  -                  bot-level1.txt           -
bot-451.png            451   6  -                  bot-level1.txt           -
bot-991.png            991   6  -                  bot-level1.txt           -
bot-1545.png           1545  6  -                  bot-level1.txt           -
bot-1700.png           1700  6  -                  bot-level1.txt           -
ROWS

# The page's picture: the counter at a phone's shape, made by scripts/web-picture.js.
web_picture="web-phone.png"

web=0
list=0
wanted=()
for arg in "$@"; do
    case "$arg" in
        --web) web=1 ;;
        --list) list=1 ;;
        --help|-h) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "pictures.sh: unknown option $arg" >&2; exit 2 ;;
        *) wanted+=("$arg") ;;
    esac
done

if [[ $list -eq 1 ]]; then
    while read -r name _ _ _ input _; do
        [[ -n "$name" ]] || continue
        echo "picture $name"
        [[ "$input" == - ]] || echo "input ${input%%<*}"
    done <<<"$pictures"
    echo "picture $web_picture"
    exit 0
fi

[[ -x "$game" ]] || { echo "pictures.sh: no default build at $game (cmake --preset default && cmake --build --preset default)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "pictures.sh: xvfb-run is missing (scripts/setup-debian.sh installs it)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for w in "${wanted[@]}"; do
    grep -q "^$w " <<<"$pictures" || [[ "$w" == "$web_picture" ]] ||
        { echo "pictures.sh: no picture named $w in the table" >&2; exit 2; }
done

is_wanted() {
    [[ ${#wanted[@]} -eq 0 ]] && return 0
    local w
    for w in "${wanted[@]}"; do [[ "$w" == "$1" ]] && return 0; done
    return 1
}

# A fresh store with the row's settings in it.
make_store() {
    local store="$1" settings="$2" setting key rest
    [[ "$settings" == - ]] && return 0
    IFS=, read -r -a list <<<"$settings"
    for setting in "${list[@]}"; do
        key="${setting%%=*}"
        rest="${setting#*=}"
        "$game" prefs --prefs "$store" set "$key" "${rest%%:*}" "${rest#*:}" >/dev/null
    done
}

# The row's input script: a whole file, or its lines before a frame.
make_input() {
    local given="$1" out="$2" file before
    file="$shots/${given%%<*}"
    [[ -f "$file" ]] || { echo "pictures.sh: input script $file is missing" >&2; exit 1; }
    if [[ "$given" == *"<"* ]]; then
        before="${given#*<}"
        awk -v before="$before" '/^[[:space:]]*(\/\/|$)/ || $1 + 0 < before' "$file" >"$out"
    else
        cp "$file" "$out"
    fi
}

# The last tap of a bot recording is its tap on the end panel's next button: the panel shows
# from a little before it, its stars lit.
last_tap_frame() {
    awk '$2 == "tap" { frame = $1 } END { print frame }' "$shots/$1"
}

shoot() {
    local name="$1" frames="$2" seed="$3" scene="$4" input="$5" settings="$6"
    shift 6
    local store="$work/${name%.png}.sqlite" args=()
    make_store "$store" "$settings"
    if [[ "$input" == *"<LASTTAP" ]]; then
        local last
        last="$(last_tap_frame "${input%%<*}")"
        input="${input%%<*}<$last"
        [[ "$frames" == ENDCAREER ]] && frames=$((last + 38))
    fi
    args=(--screenshot "$shots/$name" --frames "$frames" --seed "$seed" --prefs "$store")
    [[ "$scene" == - ]] || args+=(--scene "$scene")
    if [[ "$input" != - ]]; then
        make_input "$input" "$work/${name%.png}.txt"
        args+=(--input "$work/${name%.png}.txt")
    fi
    echo "$name"
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" "${args[@]}" "$@" >"$work/${name%.png}.log" 2>&1 || {
        echo "pictures.sh: $name failed:" >&2
        tail -5 "$work/${name%.png}.log" >&2
        exit 1
    }
}

while read -r name frames seed scene input settings flags; do
    [[ -n "$name" ]] || continue
    is_wanted "$name" || continue
    # shellcheck disable=SC2086 # the flags are words of their own
    shoot "$name" "$frames" "$seed" "$scene" "$input" "$settings" $flags
done <<<"$pictures"

if [[ $web -eq 1 ]] && is_wanted "$web_picture"; then
    [[ -f "$root/build/web/site/index.html" ]] || { echo "pictures.sh: --web needs the web build (cmake --preset web && cmake --build --preset web)" >&2; exit 1; }
    echo "$web_picture"
    node "$root/scripts/web-picture.js" "$root/build/web/site" "$shots/$web_picture"
fi
