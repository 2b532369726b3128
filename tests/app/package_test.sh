#!/usr/bin/env bash
# The Debian package, unpacked into a throwaway folder, runs from there: it reads the data it
# carries beside its program, not the source tree's, and keeps its store in the player's data
# folder. Usage: package_test.sh CPACK_CONFIG
set -euo pipefail
config=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack --config "$config" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/bunstack_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb was made"
# Read whole first: with pipefail, a grep that stops at its match would fail the pipe.
fields=$(dpkg-deb --field "$deb" Package Depends)
[[ $fields == *"Package: bunstack"* ]] || fail "the package is not named bunstack"
dpkg-deb -x "$deb" "$work/root"

root=$work/root/usr
game=$root/bin/bunstack
[ -x "$game" ] || fail "no program at usr/bin/bunstack"
for f in share/applications/bunstack.desktop share/icons/hicolor/scalable/apps/bunstack.svg \
         share/bunstack/assets/build.json; do
  [ -f "$root/$f" ] || fail "usr/$f is missing"
done
grep -qx 'Exec=bunstack' "$root/share/applications/bunstack.desktop" || fail "the desktop entry does not start bunstack"

# Run from elsewhere, with a home of its own.
mkdir -p "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
export HOME=$work/home XDG_DATA_HOME=
"$game" --headless --frames 60 --seed 6 --prefs "$work/run.sqlite" > "$work/run.log" 2>&1 \
  || { cat "$work/run.log"; fail "the unpacked game did not run"; }

# Without its build list the unpacked game must say so about its own copy: it reads that one.
mv "$root/share/bunstack/assets/build.json" "$work/build.json"
if "$game" --headless --frames 10 --prefs "$work/run.sqlite" > "$work/missing.log" 2>&1; then
  fail "the unpacked game ran without its own data (it read another folder's)"
fi
grep -qF "$root/share/bunstack/assets/build.json" "$work/missing.log" \
  || { cat "$work/missing.log"; fail "the refusal does not name the unpacked data"; }
mv "$work/build.json" "$root/share/bunstack/assets/build.json"

# The player's store lies in the XDG data folder.
"$game" prefs set packageTest int 1 > /dev/null
[ -f "$HOME/.local/share/Bunstack/prefs.sqlite" ] || fail "the store is not in ~/.local/share/Bunstack"
echo "package test: ok ($(basename "$deb"))"
