#!/usr/bin/env bash
# The fast drawing path against the reference path: a table of moments covering every layer and
# both scenes, drawn by both in one vort-capture run each, at 1024x768 4:3 and 1280x720 16:9. Per
# channel the mean difference stays within half a level and at most 2 % of the pixels differ by
# more than 3 levels: a few of the scene's edge pixels and the trimmed fire sprites come out a
# level or so apart, and the glow bursts multiply such differences up to twenty times (at most
# 1.1 % of a channel's pixels when measured); a missing or misplaced layer moves the mean. Also:
# the tank's shadow at 13.5 in windows smaller than the shadow map matches a 1280x720 capture
# scaled down, on both paths.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"
moments=1,5,7,11.7,12.02,13.5,16.25,20.5,23.3,25.05,26.0,26.3,28.3,30.5,34.6,35.5,36.9

# Per channel of the difference of two pictures: the mean in levels, then the share of values
# beyond 3 levels (4/255 is 1.57 %); prints six numbers, red, green and blue of each.
difference() {
  convert "$1" "$2" -compose difference -composite -separate -format '%[fx:mean*255] ' info:
  convert "$1" "$2" -compose difference -composite -separate -threshold 1.4% -format '%[fx:mean] ' info:
}

for setting in "1024x768 4:3" "1280x720 16:9"; do
  set -- $setting
  for path in fast reference; do
    flag=""; [ $path = reference ] && flag=--reference
    "$build/vort-capture" $flag --mode "$1" --aspect "$2" --at $moments --preroll 0.05 --fps 20 \
      --out "$work/$path-$1" >/dev/null 2>&1 || { echo "FAIL: $path $1 capture, status $?"; fail=1; }
  done
  for picture in "$work/reference-$1"/*.png; do
    name=$(basename "$picture")
    read -r mr mg mb sr sg sb <<<"$(difference "$picture" "$work/fast-$1/$name")"
    # Quoted: a picture missing on either side gives no figures, and an empty figure fails.
    for v in "$mr" "$mg" "$mb"; do check "$1 $name mean difference" "v <= 0.5" "$v"; done
    for v in "$sr" "$sg" "$sb"; do check "$1 $name share beyond 3 levels" "v <= 0.02" "$v"; done
  done
done

# The shadow at 13.5 in small pictures: the ground in the lower half of the picture as bright as in
# the large picture scaled to the same size (false shadows darken it in wide wedges).
ground() {  # mean grey of the lower half of the 16:9 picture, in levels
  convert "$1" -gravity south -crop 100%x50%+0+0 +repage -colorspace gray -format '%[fx:mean*255]' info:
}
for path in fast reference; do
  flag=""; [ $path = reference ] && flag=--reference
  for mode in "320x240 4:3" "640x360 16:9" "1280x720 16:9"; do
    set -- $mode
    "$build/vort-capture" $flag --mode $1 --aspect $2 --at 13.5 --preroll 0 --out "$work/s-$path-$1" \
      >/dev/null 2>&1 || { echo "FAIL: $path $1 shadow capture"; fail=1; }
  done
  # The 16:9 pictures: 320 x 180 between the bars of 320 x 240, and all of 640 x 360.
  for mode in "320x240 320x180" "640x360 640x360"; do
    set -- $mode
    convert "$work/s-$path-$1/at_13.5000.png" -gravity center -crop "$2+0+0" +repage "$work/small-$1.png"
    convert "$work/s-$path-1280x720/at_13.5000.png" -filter box -resize "$2!" "$work/large-$1.png"
    small=$(ground "$work/small-$1.png")
    large=$(ground "$work/large-$1.png")
    check "$path $1 ground brightness $small against $large" "v <= 4 && v >= -4" "$(awk -v a="$small" -v b="$large" 'BEGIN{print a-b}')"
  done
done

exit $fail
