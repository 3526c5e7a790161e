#!/usr/bin/env bash
# The picture drawn at scale 0.5 and 0.25 is the full picture at a lower resolution: at a table of
# moments (the credits, the slide wall, the tank, the fire, the helicopters, the slides, the quote)
# both are boxed down to 160x90 and their mean grey difference stays within the bound measured for
# that moment (measured: 4.3 levels over the credits at both scales, where the glow's sum comes out
# a little brighter; 3.5 or less elsewhere). The same picture shifted by 8 pixels, or showing too
# small an area of its texture (97 % of it, stretched), is beyond the bound. The captions over the
# glow keep their sharpness at 0.5 and most of it below, where they are drawn at half the window's
# size, and at 1024x768 4:3 the letterbox bars stay black.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"

# moment, bound at 0.5, bound at 0.25 (measured: 4.26 4.26, 0.28 0.54, 0.05 0.12, 1.22 1.47,
# 2.47 3.24, 3.38 3.45, 1.06 1.09)
table="5.5 5 5
7 0.45 0.8
14 0.1 0.2
16.25 1.8 2.2
25.05 3.5 4.3
30.5 4.2 4.3
35.5 1.5 1.6"
moments=$(echo "$table" | awk '{ printf "%s%s", sep, $1; sep = "," }')

# The fire in full at every scale: this compares resolutions, and the fire's thinning below half
# scale has its own bound (fire_detail.sh).
for scale in 1 0.5 0.25; do
  "$build/vort-capture" --mode 1280x720 --at "$moments" --fps 20 --preroll 0.05 --scale $scale --full-fire \
    --out "$work/s$scale" >/dev/null 2>&1 || { echo "FAIL: capture at scale $scale, status $?"; fail=1; }
done

# Mean grey difference, in levels, of two pictures boxed down to 160x90.
difference() {
  convert "$1" -filter box -resize '160x90!' "$work/a.png"
  convert "$2" -filter box -resize '160x90!' "$work/b.png"
  convert "$work/a.png" "$work/b.png" -compose difference -composite -colorspace gray -format '%[fx:mean*255]' info:
}
# Detail of a rectangle $2 of picture $1: the mean grey difference from its own blur.
detail() {
  convert "$1" -crop "$2" +repage -colorspace gray \( +clone -blur 0x2 \) -compose difference -composite \
    -format '%[fx:mean*255]' info:
}

while read -r t half quarter; do
  name=$(printf 'at_%.4f.png' "$t")
  for pair in "0.5 $half" "0.25 $quarter"; do
    set -- $pair
    d=$(difference "$work/s1/$name" "$work/s$1/$name")
    check "$t at scale $1: difference $d within $2" "v <= $2" "$d"
    convert "$work/s$1/$name" -roll +8+0 "$work/shifted.png"
    d=$(difference "$work/s1/$name" "$work/shifted.png")
    check "$t at scale $1 shifted 8 pixels: difference $d beyond $2" "v > $2" "$d"
    convert "$work/s$1/$name" -crop 1242x699+0+0 +repage -resize '1280x720!' "$work/cropped.png"
    d=$(difference "$work/s1/$name" "$work/cropped.png")
    check "$t at scale $1 from 97 % of its area: difference $d beyond $2" "v > $2" "$d"
  done
done <<<"$table"

# The quote (over the glow) as sharp at 0.5 as at 1; at 0.25, drawn at half the window's size, it
# keeps more than half its detail (measured: 3.29 at 1 and 0.5, 2.02 at 0.25).
sharp=$(detail "$work/s1/at_35.5000.png" 1280x360+0+180)
for pair in "0.5 0.9" "0.25 0.5"; do
  set -- $pair
  scaled=$(detail "$work/s$1/at_35.5000.png" 1280x360+0+180)
  check "quote detail $scaled at $1 against $sharp at 1" "v >= $2 * $sharp" "$scaled"
done

# The bars of the 16:9 picture in 1024x768 stay black at a small scale.
"$build/vort-capture" --mode 1024x768 --aspect 4:3 --at 14,35.5 --fps 20 --preroll 0.05 --scale 0.25 \
  --out "$work/box" >/dev/null 2>&1 || { echo "FAIL: letterboxed capture, status $?"; fail=1; }
for picture in "$work"/box/*.png; do
  for rows in "0 96" "672 768"; do
    set -- $rows
    check "$(basename "$picture") rows $1-$2 black" "v == 0" "$(png_stat "$picture" 0 $1 1024 $2 4)"
  done
done
exit $fail
