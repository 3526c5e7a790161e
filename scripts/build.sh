#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $VORT_BUILD_DIR), with
# warnings as errors: the tree builds clean.
#   scripts/build.sh          everything: the programs, their run-time tree, tests and benchmarks
#   scripts/build.sh --show   the programs and their run-time tree only, with what they need
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORT_BUILD_DIR:-$root/build}
tests=ON
[ "${1:-}" = --show ] && tests=OFF
"$root/scripts/install-deps.sh" "$@"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORT_WERROR=ON -DVORT_TESTS=$tests >/dev/null
cmake --build "$build" -j"$(nproc)"
