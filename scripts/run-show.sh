#!/usr/bin/env bash
# Builds everything and runs the show. With no display, says so and renders the show headless
# with vort-capture instead, one picture per pattern, into show-frames/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORT_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/vort"
fi
out=$root/show-frames
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): rendering the show headless into $out"
echo "with vort-capture, one picture per pattern."
"$build/vort-capture" --at "$(seq -s, 0 36)" --out "$out"
echo "Done: $(ls "$out" | wc -l) pictures in $out"
