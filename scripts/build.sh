#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/ (or $VORT_BUILD_DIR),
# with warnings as errors: the tree builds clean.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORT_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORT_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
