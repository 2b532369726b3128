#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. `--sanitize` builds and runs them under
# AddressSanitizer and UndefinedBehaviorSanitizer instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
if [ "${1:-}" = "--sanitize" ]; then preset=sanitize; fi
scripts/setup-debian.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
# The window tests need a display; a virtual one serves everywhere.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset"
