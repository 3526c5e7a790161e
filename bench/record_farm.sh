#!/usr/bin/env bash
# What exact frames and the farm cost, as wall time of whole commands (a benchmark, not a test):
#  1. an exact --at at patterns 1, 18 and 36 against the same moment with --preroll 0.5;
#  2. one stretch recorded as one exact run and as segments with scripts/record-farm.sh -j 1 and
#     -j 2, with the warm-up's share and the join's time.
#   bench/record_farm.sh [BUILD_DIR] [MODE] [FARM_MODE] [FPS] [FROM] [TO] [SEGMENTS]
# (defaults: build, 1280x720 for the moments, 1280x720 for the stretch, 30, 12, 16, 8). Run it on a machine that is not busy, or say it was.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mode=${2:-1280x720} farm_mode=${3:-1280x720} fps=${4:-30} from=${5:-12} to=${6:-16} segments=${7:-8}
capture=$build/vort-capture
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export PATH=$build:$PATH

seconds() {
  local start
  start=$(date +%s.%N)
  "$@" >/dev/null 2>>"$out/err"
  awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }'
}

echo "1. one moment, $mode: --preroll 0.5 against --exact (wall seconds)"
for t in 1 18 36; do
  quick=$(seconds "$capture" --mode "$mode" --fps "$fps" --at $t --out "$out/q")
  exact=$(seconds "$capture" --mode "$mode" --fps "$fps" --at $t --exact --out "$out/e")
  printf "   pattern %2d: --preroll 0.5 %6.1f s, --exact %6.1f s\n" $t "$quick" "$exact"
done

opts=(--mode "$farm_mode" --fps "$fps" --from "$from" --to "$to")
echo "2. patterns $from-$to at $farm_mode, $fps fps, as a video (wall seconds)"
one=$(seconds "$capture" "${opts[@]}" --exact --out "$out/one.mp4")
grep -o 'drawn, not written: .*' "$out/err" | tail -n 1 | sed 's/^/   one run: warm-up /'
printf "   one run %.1f s\n" "$one"
for j in 1 2; do
  farm=$(seconds "$root/scripts/record-farm.sh" -j $j --segments "$segments" "${opts[@]}" --out "$out/farm$j.mp4")
  rm -f "$out/farm$j.mp4"
  printf "   %d segments, -j %d: %.1f s\n" "$segments" $j "$farm"
done
# The join alone, from segments drawn once more.
for span in $("$capture" "${opts[@]}" --out "$out/j.mp4" --list-segments "$segments" 2>/dev/null); do
  "$capture" "${opts[@]}" --out "$out/j.mp4" --segment "$span" 2>>"$out/segments.err"
done
warm=$(grep -o 'drawn, not written: [0-9]* frames in [0-9.]* s' "$out/segments.err" |
  awk '{ s += $(NF - 1) } END { print s }')
printf "   the segments on disk: %s\n" "$(du -sh "$out/j.mp4.parts" | cut -f1)"
printf "   warm-up of the %d segments together: %.1f s\n" "$segments" "$warm"
join=$(seconds "$capture" "${opts[@]}" --out "$out/j.mp4" --join)
printf "   the join: %.1f s\n" "$join"
