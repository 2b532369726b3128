#!/usr/bin/env bash
# Makes the README's shared run again for this version of the game: the bot's level-1 win, linked,
# and the verify line under it. Run after a change to how the game plays (the shared-run test says so).
# usage: scripts/shared-run.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/default}/app/bunstack"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" bot --level 1 --seed 6 --record "$work/level1.run" --prefs "$work/prefs.sqlite" > /dev/null
link=$("$bin" link "$work/level1.run")
checked=$("$bin" verify "$link")
python3 - "$link" "$checked" <<'PY'
import sys
link, checked = sys.argv[1], sys.argv[2]
lines = open('README.md', encoding='utf-8').read().split('\n')
runs = [i for i, l in enumerate(lines) if l.startswith('    https://') and '#run=' in l]
checks = [i for i, l in enumerate(lines) if l.startswith('    verify: ')]
if len(runs) != 1 or len(checks) != 1:
    sys.exit('README.md: expected one shared-run line and one verify line, found %d and %d'
             % (len(runs), len(checks)))
lines[runs[0]] = '    ' + link
lines[checks[0]] = '    ' + checked
open('README.md', 'w', encoding='utf-8').write('\n'.join(lines))
print('README.md: shared run line %d and verify line %d made again' % (runs[0] + 1, checks[0] + 1))
PY
