#!/usr/bin/env bash
# The fire and smoke below half scale are drawn thinned, and only there. At scale 1 and 0.5, on
# both drawing paths, every picture at a table of the fire's moments (the tank in its fire, the
# helicopters' smoke, the blast) and every frame of an 86-frame stretch through the fire is the
# same byte for byte as with --full-fire, and so is the reference path at 0.25. At 0.25 and 0.4
# the thinned picture stays within the bound of the full one at the same scale: a PSNR over the
# window picture of at least 32 dB (26 dB in the helicopters' smoke, whose large puffs show the
# thinning most), and a mean colour of the fire's region (where the two differ by more than 16
# levels) within 4 % in every channel. Measured at 1024x576, 0.25 and 0.4: PSNR 34.4-50 dB, and
# 27.6 and 27.4 in the smoke at 29.05; colour within 3.3 %. The full picture shifted by 4 pixels
# (one texel of the picture at 0.25) falls below 32 dB, shifted by 8 below 26, and with its fire's
# region a tenth darker beyond the colour's bound.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"

moments=12.5,13.5,16.25,19.1,22.7,27.8,29.05,31.6,34.6,34.9
# The PSNR bound, in dB: the helicopters' smoke, and every other moment.
smoke_moment=at_29.0500.png
smoke_bound=26
bound=32
# The byte-for-byte comparisons need no large picture, nor more than a quarter pattern of run-up.
small=(--mode 320x180 --preroll 0.25)
# 86 frames at 30 a second from 13, the last at 13 + 85/30 s.
stretch=(--from 13 --to "$(awk 'BEGIN { printf "%.6f", 13 + 85 / 30 * 169 / 960 }')" --fps 30)

# capture NAME ARGS...: vort-capture's pictures into $work/NAME.
capture() {
  local name=$1
  shift
  "$build/vort-capture" "$@" --out "$work/$name" >/dev/null 2>&1 || { echo "FAIL: vort-capture $*, status $?"; fail=1; }
}

# same_pictures WHAT ARGS...: the pictures of ARGS with and without --full-fire, byte for byte.
same_pictures() {
  local what=$1 count=0 picture
  shift
  capture thin "$@"
  capture full "$@" --full-fire
  for picture in "$work"/full/*.png; do
    count=$((count + 1))
    cmp -s "$picture" "$work/thin/$(basename "$picture")" || { echo "FAIL: $what: $(basename "$picture") differs"; fail=1; }
  done
  echo "$what: $count pictures"
  [ "$count" -gt 0 ] || { echo "FAIL: $what: no pictures"; fail=1; }
  rm -rf "$work/thin" "$work/full"
}

for scale in 1 0.5; do
  for path in fast reference; do
    flag=()
    [ $path = reference ] && flag=(--reference)
    same_pictures "$path path, scale $scale, moments" "${small[@]}" --at $moments --scale $scale "${flag[@]}"
    same_pictures "$path path, scale $scale, 86 frames" "${small[@]}" "${stretch[@]}" --scale $scale "${flag[@]}"
  done
done
same_pictures "reference path, scale 0.25, moments" "${small[@]}" --at $moments --scale 0.25 --reference

# PSNR of picture $2 against $1, in dB.
psnr() { compare -metric PSNR "$1" "$2" null: 2>&1; }
# The rectangle where pictures $1 and $2 differ by more than 16 levels in some channel, as
# "x0 y0 x1 y1", or nothing when they do not.
fire_region() {
  convert "$1" "$2" -compose difference -composite -separate -evaluate-sequence max -threshold 6.3% \
    -format '%@' info: | awk -F'[x+]' '$1 > 0 && $2 > 0 { print $3, $4, $3 + $1, $4 + $2 }'
}
# The largest difference of a channel's mean over rectangle $3 between pictures $1 and $2, in per
# cent of $1's (of 8 levels at least, so that a dark channel is not judged by a level or two).
colour_change() {
  local k worst=0 a b
  for k in 1 2 3; do
    a=$(png_stat "$1" $3 $k)
    b=$(png_stat "$2" $3 $k)
    worst=$(awk -v a="$a" -v b="$b" -v w=$worst 'BEGIN { d = (a > b ? a - b : b - a) / (a > 8 ? a : 8) * 100; print (d > w ? d : w) }')
  done
  echo "$worst"
}

for scale in 0.25 0.4; do
  capture thin --mode 1024x576 --at $moments --scale $scale
  capture full --mode 1024x576 --at $moments --scale $scale --full-fire
  for picture in "$work"/full/*.png; do
    name=$(basename "$picture")
    thin=$work/thin/$name
    p=$(psnr "$picture" "$thin")
    [ "$p" = inf ] && p=99
    b=$bound
    [ "$name" = $smoke_moment ] && b=$smoke_bound
    check "scale $scale, $name: PSNR $p dB of the thinned fire at least $b" "v >= $b" "$p"
    region=$(fire_region "$picture" "$thin")
    if [ -n "$region" ]; then
      c=$(colour_change "$picture" "$thin" "$region")
      check "scale $scale, $name: the fire's mean colour (region $region) changes $c % at most 4" "v <= 4" "$c"
    fi
  done
done

# The bounds tell a different picture: the full one shifted, and with its fire's region a tenth
# darker.
picture=$work/full/at_13.5000.png
for pair in "4 $bound" "8 $smoke_bound"; do
  read -r pixels b <<<"$pair"
  convert "$picture" -roll +$pixels+0 "$work/shifted.png"
  check "shifted $pixels pixels: PSNR beyond $b dB" "v < $b" "$(psnr "$picture" "$work/shifted.png")"
done
region=$(fire_region "$picture" "$work/thin/at_13.5000.png")
read -r x0 y0 x1 y1 <<<"$region"
convert "$picture" \( +clone -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" -evaluate multiply 0.9 \) \
  -geometry "+$x0+$y0" -composite "$work/darker.png"
check "fire's region a tenth darker: colour beyond the bound" "v > 4" "$(colour_change "$picture" "$work/darker.png" "$region")"

[ $fail = 0 ] && echo "ok: the fire is thinned below half scale only, within its bound"
exit $fail
