#!/usr/bin/env bash
# Builds the two programs with what they need (no tests, benchmarks or developer tools) and runs the
# show. With no display, says so, draws one picture of the show headless with vort-capture (seconds)
# into vort-pics/ and then records the whole show, picture and music, into vort-show.mp4. The build's lines go to a log and its percentage to the
# terminal; its errors and warnings reach the terminal too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORT_BUILD_DIR:-$root/build}
mkdir -p "$build"
log=$build/build.log

. "$root/scripts/build-progress.sh"

"$root/scripts/install-deps.sh" --show
echo "Building the programs into $build (the whole log in $log)"
if ! "$root/scripts/build.sh" --show | tee "$log" | build_progress Building; then
  echo "The build failed: its errors are above, the whole log is in $log" >&2
  exit 1
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/vort"
fi
out=$root/vort-show.mp4
pics=$root/vort-pics
cat <<TEXT
No display (DISPLAY and WAYLAND_DISPLAY are unset): drawing one picture of the show headless with
vort-capture first (a few seconds), then recording the whole show.
TEXT
"$build/vort-capture" --at 13.5 --out "$pics"
cat <<TEXT
A first look, the tank in fire and smoke at pattern 13.5: $pics/at_13.5000.png
Now the whole show, 1280 x 720 at 60 frames per second with its music, into
  $out
Without a graphics card this takes one to two hours; vort-capture says how long once its
first frames show the pace, and Ctrl-C stops it. For a shorter run, ask for fewer frames or
pixels yourself, e.g.:
  $build/vort-capture --fps 30 --mode 640x360 --out $out
TEXT
"$build/vort-capture" --out "$out"
echo "Done: the show with its music is in $out"
