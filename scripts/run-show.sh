#!/usr/bin/env bash
# Builds everything and runs the show. With no display, says so and records the whole show headless
# with vort-capture instead, picture and music, into vort-show.mp4.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORT_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/vort"
fi
out=$root/vort-show.mp4
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): recording the show headless with"
echo "vort-capture into $out"
"$build/vort-capture" --out "$out"
echo "Done: the show with its music is in $out"
