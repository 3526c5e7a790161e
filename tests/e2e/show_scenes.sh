#!/usr/bin/env bash
# The two scenes in whole frames from vort-capture: the helicopter formation at 25.05, the tank's
# fire at 13, black outside the closing caption once the light has faded (36.5), and the whole show
# from 0 to 37 at 5 frames per second of show time without an error.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"

# 512 x 384 at 4:3: the picture is rows 48..335.
"$build/vort-capture" --mode 512x384 --at 13,13.5,25.05,36.5 --preroll 0.1 --out "$work/a" ||
  { echo "FAIL: vort-capture exit status $?"; exit 1; }
a="$work/a"

# The helicopter scene: a lit sky and ground. The tank scene at 13 is on the black beat of the
# bar pulse, where only the fire is lit (its flame colours are checked in the scene tests); half a
# pattern later the whole scene is lit.
check "helicopter scene lit at 25.05" "v > 60" "$(png_stat "$a/at_25.0500.png" 0 48 512 336 1)"
check "fire lit on the black beat at 13" "v >= 12" "$(png_stat "$a/at_13.0000.png" 0 48 512 336 4)"
check "the black beat at 13 is dark but for the fire" "v < 10" "$(png_stat "$a/at_13.0000.png" 0 48 512 336 1)"
check "tank scene lit mid-pattern at 13.5" "v > 30" "$(png_stat "$a/at_13.5000.png" 0 48 512 336 1)"

# After the fade only the closing quote may be lit; it lies in rows 111..273.
check "black above the closing caption at 36.5" "v <= 8" "$(png_stat "$a/at_36.5000.png" 0 48 512 105 4)"
check "black below the closing caption at 36.5" "v <= 8" "$(png_stat "$a/at_36.5000.png" 0 280 512 336 4)"

# The whole show, every frame written.
"$build/vort-capture" --mode 320x240 --from 0 --to 37 --fps 5 --preroll 0 --out "$work/whole" 2>"$work/whole.err" ||
  { echo "FAIL: the whole show ended with status $?"; cat "$work/whole.err"; fail=1; }
grep -q "^VORT" "$work/whole.err" && { echo "FAIL: messages during the whole show"; cat "$work/whole.err"; fail=1; }
frames=$(ls "$work/whole" | wc -l)
check "frames of the whole show" "v >= 1000" "$frames"

[ $fail = 0 ] && echo "ok: helicopters, fire, fade and the whole show"
exit $fail
