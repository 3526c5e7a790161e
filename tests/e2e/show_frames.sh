#!/usr/bin/env bash
# Whole frames of the show from vort-capture, checked by region with tolerances: the letterbox
# bars, the opening caption fading in, black outside the closing caption once the scene has faded,
# and two runs writing identical pictures.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"

"$build/vort-capture" --at 0,1,36.3 --preroll 0 --out "$work/a" || { echo "FAIL: vort-capture exit status $?"; exit 1; }
t0="$work/a/at_0.0000.png" t1="$work/a/at_1.0000.png" end="$work/a/at_36.3000.png"

# 1024 x 768 at 4:3: the 16:9 picture is rows 96..671, the bars above and below stay black.
check "top bar black at 4:3" "v <= 2" "$(png_stat "$t1" 0 0 1024 96 4)"
check "bottom bar black at 4:3" "v <= 2" "$(png_stat "$t1" 0 672 1024 768 4)"
check "picture lit at t = 1" "v > 40" "$(png_stat "$t1" 0 96 1024 672 1)"

# The logo caption's lettering (columns 250..779, rows 290..429) is white over the opening video
# at t = 1, while the video alone above it has no white; at t = 0 the caption is not drawn.
check "logo caption visible at t = 1" "v > 0.1" "$(png_stat "$t1" 250 290 780 430 5)"
check "opening video alone is not white" "v < 0.01" "$(png_stat "$t1" 250 110 780 230 5)"
check "logo caption invisible at t = 0" "v == 0" "$(png_stat "$t0" 250 290 780 430 5)"
check "logo caption area dark at t = 0" "v < 64" "$(png_stat "$t0" 250 290 780 430 4)"

# After the fade only the closing quote may be lit: it and its overhang lie in rows 222..546.
check "black above the closing caption" "v <= 8" "$(png_stat "$end" 0 96 1024 210 4)"
check "black below the closing caption" "v <= 8" "$(png_stat "$end" 0 560 1024 672 4)"

# At 16:9 the picture fills the window: its top and bottom rows are lit.
"$build/vort-capture" --mode 1024x576 --aspect 16:9 --at 1 --preroll 0 --out "$work/b" || fail=1
check "top rows lit at 16:9" "v > 20" "$(png_stat "$work/b/at_1.0000.png" 0 0 1024 40 1)"
check "bottom rows lit at 16:9" "v > 20" "$(png_stat "$work/b/at_1.0000.png" 0 536 1024 576 1)"

# Same options, same pictures: the cut-in of clip 7 with its clip, glow and grain.
for run in c d; do
  "$build/vort-capture" --mode 512x384 --at 26.3 --preroll 0.1 --out "$work/$run" || fail=1
done
cmp -s "$work/c/at_26.3000.png" "$work/d/at_26.3000.png" || { echo "FAIL: two runs at 26.3 differ"; fail=1; }

[ $fail = 0 ] && echo "ok: letterbox, captions, fade and repeatability"
exit $fail
