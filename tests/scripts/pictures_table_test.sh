#!/usr/bin/env bash
# The README's pictures all come out of scripts/pictures.sh: every picture the README shows and
# every PNG under docs/screenshots/ has a row there, no row makes a picture nobody shows, and every
# input script a row plays is there.  Usage: pictures_table_test.sh [ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
listing="$("$root/scripts/pictures.sh" --list)"
made="$(sed -n 's/^picture //p' <<<"$listing" | sort)"
shown="$(grep -o 'docs/screenshots/[A-Za-z0-9_.-]*\.png' "$root/README.md" | sed 's|^docs/screenshots/||' | sort -u)"
kept="$(cd "$root/docs/screenshots" && printf '%s\n' *.png | sort)"
faults=0
report() { echo "$1"; faults=1; }

while read -r name; do report "the README shows $name, which no row of scripts/pictures.sh makes"; done \
    < <(comm -23 <(echo "$shown") <(echo "$made"))
while read -r name; do report "docs/screenshots/$name is made by no row of scripts/pictures.sh"; done \
    < <(comm -23 <(echo "$kept") <(echo "$made"))
while read -r name; do report "scripts/pictures.sh makes $name, which the README does not show"; done \
    < <(comm -13 <(echo "$shown") <(echo "$made"))
[[ -z "$(uniq -d <<<"$made")" ]] || report "scripts/pictures.sh has two rows for $(uniq -d <<<"$made" | head -1)"
while read -r input; do
    [[ -f "$root/docs/screenshots/$input" ]] || report "scripts/pictures.sh plays docs/screenshots/$input, which is not there"
done < <(sed -n 's/^input //p' <<<"$listing" | sort -u)
exit $faults
