#!/usr/bin/env bash
# Draws the program's pictures into graf/ with ImageMagick: the arrow of the
# stage buttons (konw.jpg), the window icon (icon1.ico: 16, 32, 48 and 256
# pixels) and the menu icon of
# the desktop entry (konwerter.png). Only shapes, no fonts, so the pictures
# come out the same wherever they are drawn. The results are kept in the
# repository; run this again only to change them.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A bent arrow, from the field above down and then right towards the label
# of the next file, sized to sit inside a 50 x 28 button with its frame.
convert -size 32x18 xc:white -stroke none -fill '#1f7a1f' \
  -draw 'rectangle 5,0 10,12' -draw 'rectangle 5,8 22,12' \
  -draw 'polygon 21,3 31,10 21,17' \
  -strip -quality 95 -sampling-factor 1x1 graf/konw.jpg

# The icon: a page of words turning into a dictionary, drawn on 64 x 64 and
# made smaller, or drawn scaled up for the large size Windows shows.
icon() {
  local size=$1 out=$2 canvas=64 scale=1
  if [ "$size" -gt 64 ]; then canvas=$size scale=$((size / 64)); fi
  convert -size ${canvas}x${canvas} xc:none -affine $scale,0,0,$scale,0,0 \
    -fill '#f4f4ec' -stroke '#404040' -strokewidth 2 -draw 'rectangle 6,4 38,44' \
    -stroke '#404040' -strokewidth 3 -draw 'line 12,14 32,14' -draw 'line 12,22 32,22' -draw 'line 12,30 28,30' \
    -stroke none -fill '#1f7a1f' -draw 'polygon 30,46 44,36 44,42 58,42 58,50 44,50 44,56' \
    -fill '#2050a0' -stroke '#102850' -strokewidth 2 -draw 'rectangle 40,8 60,34' \
    -resize "${size}x${size}" -strip "PNG32:$out"
}
for size in 16 32 48 256; do icon "$size" "$scratch/icon$size.png"; done
convert "$scratch/icon16.png" "$scratch/icon32.png" "$scratch/icon48.png" "$scratch/icon256.png" graf/icon1.ico
cp "$scratch/icon48.png" graf/konwerter.png
