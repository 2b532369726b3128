#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. `--sanitize` builds and runs them under
# AddressSanitizer and UndefinedBehaviorSanitizer instead, `--clang` with clang, `--release` as a
# packager's Release build (-O3).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
case "${1:-}" in
  "") ;;
  --sanitize) preset=sanitize ;;
  --clang) preset=clang ;;
  --release) preset=release ;;
  *) echo "usage: scripts/test.sh [--sanitize | --clang | --release]" >&2; exit 2 ;;
esac
scripts/setup-debian.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
# The window tests need a display; a virtual one serves everywhere.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset"
