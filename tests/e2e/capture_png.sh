#!/usr/bin/env bash
# vort-capture renders a moment headless to a PNG of the display mode's size (4K included), and two
# runs with the same options write identical files; a mode too large for GL and a fatal error are
# reported on standard error with a non-zero status; --help prints the usage; a preroll drawn into
# one-pixel viewports leaves the written picture as a full one does.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"

png_size() {  # width x height from the PNG header
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

"$build/vort-capture" --preroll 0 --at 0 --out "$work/a" || { echo "FAIL: vort-capture exit status $?"; exit 1; }
size=$(png_size "$work/a/at_0.0000.png")
[ "$size" = 1024x768 ] || { echo "FAIL: at_0.0000.png is $size, expected 1024x768"; fail=1; }

"$build/vort-capture" --mode 640x400 --aspect 16:10 --preroll 0.1 --at 0,1.5 --out "$work/b" || fail=1
"$build/vort-capture" --mode 640x400 --aspect 16:10 --preroll 0.1 --at 0,1.5 --out "$work/c" || fail=1
size=$(png_size "$work/b/at_1.5000.png")
[ "$size" = 640x400 ] || { echo "FAIL: at_1.5000.png is $size, expected 640x400"; fail=1; }
cmp -s "$work/b/at_1.5000.png" "$work/c/at_1.5000.png" || { echo "FAIL: two runs differ"; fail=1; }

if "$build/vort-capture" --fps 0 2>/dev/null; then echo "FAIL: --fps 0 accepted"; fail=1; fi

# --help: the usage alone on standard output, a line for each option of the synopsis, status 0.
status=0
"$build/vort-capture" --help >"$work/help" 2>"$work/help.err" || status=$?
[ $status = 0 ] && [ ! -s "$work/help.err" ] || { echo "FAIL: --help gave status $status and said:"; cat "$work/help.err"; fail=1; }
head -n 1 "$work/help" | grep -q '^usage: vort-capture ' || { echo "FAIL: --help does not start with the usage"; fail=1; }
for option in $(awk 'NR == 1 || /^ +\[/' "$work/help" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "^  $option " "$work/help" || { echo "FAIL: --help has no line for $option"; fail=1; }
done

# 4K: every screen-sized render texture is 4096 x 4096.
"$build/vort-capture" --mode 3840x2160 --aspect 16:9 --preroll 0 --at 13 --out "$work/k" || { echo "FAIL: 4K capture, status $?"; fail=1; }
size=$(png_size "$work/k/at_13.0000.png")
[ "$size" = 3840x2160 ] || { echo "FAIL: 4K at_13.0000.png is $size, expected 3840x2160"; fail=1; }

# A mode larger than GL draws is refused before anything is drawn.
status=0
"$build/vort-capture" --mode 20000x20000 --at 13 --out "$work/huge" 2>"$work/huge.err" >/dev/null || status=$?
[ $status -ne 0 ] || { echo "FAIL: a 20000x20000 mode ended with status 0"; fail=1; }
grep -q "The display mode 20000x20000 is too large for your display adapter" "$work/huge.err" ||
  { echo "FAIL: no size message for 20000x20000"; cat "$work/huge.err"; fail=1; }
[ -z "$(ls -A "$work/huge")" ] || { echo "FAIL: the refused mode wrote pictures"; fail=1; }

# A copy with no data/ or glsl/ beside it or installed: the fatal message names the places looked
# in and goes to standard error, the status is non-zero.
mkdir "$work/bare" && cp "$build/vort-capture" "$work/bare/"
if "$work/bare/vort-capture" --at 0 2>"$work/bare.err" >/dev/null; then
  echo "FAIL: a fatal error ended vort-capture with status 0"; fail=1
fi
grep -qF "cannot find the show's data folder; looked in $work/bare/data and $work/share/vort/data" "$work/bare.err" || { echo "FAIL: no fatal message on stderr"; cat "$work/bare.err"; fail=1; }
# The preroll's frames are drawn into one-pixel viewports: the written pictures are the same byte for
# byte as with the preroll drawn in full (in the fire, where the frames before matter most), and the
# summary gives the preroll's share of the time.
for how in tiny full; do
  extra=()
  [ $how = full ] && extra=(--draw-preroll)
  "$build/vort-capture" --mode 320x180 --at 17.5 --out "$work/preroll_$how" "${extra[@]}" 2>"$work/preroll_$how.err" ||
    { echo "FAIL: the $how preroll run ended with status $?"; cat "$work/preroll_$how.err"; fail=1; }
  grep -q "drawn, not written: 86 frames in [0-9.]* s ([0-9]* %)" "$work/preroll_$how.err" ||
    { echo "FAIL: no preroll share in the $how run's summary:"; cat "$work/preroll_$how.err"; fail=1; }
done
cmp -s "$work/preroll_tiny/at_17.5000.png" "$work/preroll_full/at_17.5000.png" ||
  { echo "FAIL: the picture after a preroll in one-pixel viewports differs from the one after a full preroll"; fail=1; }
[ $fail = 0 ] && echo "ok: PNG sizes, repeatability and refusals"
exit $fail
