#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, test and play Bunstack (`--web`: also the
# browser tests' npm package; `--bench`: also the page's Lighthouse bench's).
set -euo pipefail

packages=(
  build-essential cmake pkg-config git python3
  libsqlite3-dev nlohmann-json3-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev
  fonts-wqy-microhei xvfb xauth clang clang-format
)
# The web build: Debian's emscripten and node, fonttools for the font subset, librsvg for the
# icons, brotli for the size budget, and chromium and Firefox ESR for the browser tests.
packages+=(emscripten nodejs fonttools python3-fonttools python3-brotli librsvg2-bin chromium
  firefox-esr)
# npm comes with some node builds (nodesource's); Debian's own node needs its npm package.
command -v npm >/dev/null 2>&1 || packages+=(npm)
# The fuzz targets: clang with libFuzzer, which comes in clang's runtime package of the same
# version as the clang installed (Debian's default clang when there is none yet).
clang_version=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
if [ -n "$clang_version" ]; then
  packages+=("libclang-rt-${clang_version}-dev")
else
  packages+=(libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --web: the browser tests' one npm package, puppeteer-core, as the lock file pins it. It drives
# Debian's chromium: no browser is downloaded.
if [ "${1:-}" = "--web" ] && [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd "$(dirname "$0")/../tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
# --bench: npm's lighthouse for bench/lighthouse.mjs, as its lock file pins it; it too drives
# Debian's chromium.
if [ "${1:-}" = "--bench" ] && [ ! -d bench/node_modules/lighthouse ]; then
  (cd "$(dirname "$0")/../bench" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
