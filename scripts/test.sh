#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. `--sanitize` builds and runs them under
# AddressSanitizer and UndefinedBehaviorSanitizer instead, `--clang` with clang, `--release` as a
# packager's Release build (-O3), `--web` the web build: its unit tests under node and the browser
# tests in chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
case "${1:-}" in
  "") ;;
  --sanitize) preset=sanitize ;;
  --clang) preset=clang ;;
  --release) preset=release ;;
  --web) preset=web ;;
  *) echo "usage: scripts/test.sh [--sanitize | --clang | --release | --web]" >&2; exit 2 ;;
esac
if [ "$preset" = web ]; then
  scripts/setup-debian.sh --web
  cmake --preset web
  cmake --build --preset web
  ctest --preset web
  # The browser tests compare with the desktop's pictures when the default build is there.
  xvfb-run -a -s "-screen 0 1280x720x24" node --test --test-concurrency=1 tests/web/web.test.js tests/web/site.test.js tests/web/phone.test.js
  exit 0
fi
scripts/setup-debian.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
# The window tests need a display; a virtual one serves everywhere.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset"
