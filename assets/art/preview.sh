#!/bin/sh
# Renders every SVG in this folder to a PNG contact sheet for a quick visual check.
# Needs rsvg-convert (librsvg2-bin) and montage (imagemagick).
# Usage: sh assets/art/preview.sh [out.png] [tile width px]
set -e
dir=$(cd "$(dirname "$0")" && pwd)
out=${1:-/tmp/bunstack_art_sheet.png}
size=${2:-192}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for f in "$dir"/*.svg; do
  n=$(basename "$f" .svg)
  rsvg-convert -w "$size" "$f" -o "$tmp/$n.png"
done
montage "$tmp"/*.png -background '#8f8f8f' -fill black -pointsize 11 \
  -label '%t' -geometry "${size}x${size}>+6+6" -tile 8x "$out"
echo "$out"
