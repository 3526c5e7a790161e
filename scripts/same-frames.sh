#!/usr/bin/env bash
# Draws a table of moments with two builds of vort-capture and compares the pictures byte for
# byte, on both drawing paths, at picture scale 1 and 0.5, with --gentle: the check for a change
# that must leave every picture as it was.
#   scripts/same-frames.sh OLD/vort-capture NEW/vort-capture [WxH]
# Prints one line per moment that differs and ends with status 1 if any does.
set -u
old=$1 new=$2 mode=${3:-640x480}
unset DISPLAY WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
moments=1,6.5,12.3,16.2,20.6,22.7,26.3,31.6,34.6,35.3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
for path in fast reference; do
  for scale in 1 0.5; do
    args=(--mode "$mode" --at "$moments" --preroll 0.25 --gentle --scale "$scale")
    [ $path = reference ] && args+=(--reference)
    for side in old new; do
      program=$old
      [ $side = new ] && program=$new
      "$program" "${args[@]}" --out "$work/$side" >"$work/$side.log" 2>&1 ||
        { echo "FAIL: $program ${args[*]}"; cat "$work/$side.log"; fail=1; }
    done
    for picture in "$work"/old/*.png; do
      name=$(basename "$picture")
      cmp -s "$picture" "$work/new/$name" ||
        { echo "differs: $path path, scale $scale, $name"; fail=1; }
    done
    rm -rf "$work/old" "$work/new"
  done
done
[ $fail = 0 ] && echo "ok: every picture the same byte for byte"
exit $fail
