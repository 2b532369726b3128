#!/usr/bin/env bash
# Installs what is missing, builds and starts the game in a window. `--web [--port N] [--host ADDR]`
# builds the web site into build/web/site/ instead and serves it (http://127.0.0.1:8080/) until
# stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  shift
  scripts/setup-debian.sh
  cmake --preset web
  cmake --build --preset web --target site
  exec node web/tools/serve.js build/web/site "$@"
fi
scripts/setup-debian.sh
cmake --preset default
cmake --build --preset default --target bunstack
exec build/default/app/bunstack "$@"
