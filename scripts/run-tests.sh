#!/usr/bin/env bash
# Builds everything and runs every test: unit and GL tests on SDL's offscreen driver, end-to-end
# runs of the programs under their own virtual X server when there is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORT_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
