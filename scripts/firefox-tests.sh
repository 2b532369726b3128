#!/usr/bin/env bash
# The browser tests in Firefox ESR too (BROWSER=firefox, over WebDriver BiDi), after the web build
# (./scripts/test.sh --web). A test that needs what only Chromium offers (its DevTools protocol,
# touch and phone emulation) is skipped there and says why; a finger is played by the mouse, as
# the driver's touch actions fail in headless Firefox. Kept out of test.sh --web: it doubles the
# browser tests' time. Arguments go to node's test runner (--test-name-pattern=...).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh --web
BROWSER=firefox node --test --test-concurrency=1 "$@" tests/web/web.test.js tests/web/site.test.js tests/web/phone.test.js
