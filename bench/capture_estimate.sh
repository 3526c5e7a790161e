#!/usr/bin/env bash
# How near vort-capture's time estimate comes: records a stretch that crosses from the opening
# into the fire (PNG files into a temporary folder) and prints the estimate made after its first
# frames, the time the run took and their ratio, beside what the first frames' pace alone said. Exits 1 when the estimate is off by more than
# a factor of 1.5 either way. A benchmark, not a test: run it on a machine that is not busy.
#   bench/capture_estimate.sh [BUILD_DIR] [vort-capture options, e.g. --mode 640x360 --from 20 --to 22]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
[ $# -gt 0 ] || set -- --mode 320x180 --from 11 --to 13
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && ./vort-capture "$@" --out "$out/frames" --stats) 2>"$out/err" >/dev/null ||
  { cat "$out/err" >&2; exit 1; }
line=$(grep '^vort-capture: estimated ' "$out/err") ||
  { echo "capture_estimate: the run made no estimate (too short?)" >&2; cat "$out/err" >&2; exit 1; }
# "vort-capture: estimated 15.6 s after 120 frames in 5.0 s, took 18.7 s" and
# "vort-capture: 341 frames drawn in 18.7 s (18.2 fps), ..."
read -r estimate done after measured < <(sed -E \
  's/.*estimated ([0-9.]+) s after ([0-9]+) frames? in ([0-9.]+) s, took ([0-9.]+) s/\1 \2 \3 \4/' <<<"$line")
total=$(sed -nE 's/^vort-capture: ([0-9]+) frames? drawn in .*/\1/p' "$out/err")
awk -v e="$estimate" -v m="$measured" -v d="$done" -v a="$after" -v t="$total" -v args="$*" 'BEGIN {
  r = e / m
  printf "%s\nestimate: %.1f s\nmeasured: %.1f s\nratio: %.2f\n", args, e, m, r
  printf "first frames alone: %.1f s (%d frames in %.1f s), ratio %.2f\n", a / d * t, d, a, a / d * t / m
  exit (r < 1 / 1.5 || r > 1.5)
}'
