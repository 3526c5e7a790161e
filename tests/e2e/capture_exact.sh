#!/usr/bin/env bash
# vort-capture --exact draws the frames of one continuous run of the show from pattern 0: at a
# table of moments across the show (the opening slides, the tank, the fire, the helicopters, the
# blast, the quote), --exact --at in two orders and a short --from/--to stretch around each moment
# give the very bytes of that run's frames, on both drawing paths, and at scale 0.25, where the fire
# is drawn thinned. 160x90 at 10 frames a second keeps the continuous runs short; the moments
# include one on a frame's own time written with a few decimals (17.95625, frame 1020), where a
# warm-up one frame too long once showed.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"
fps=10
size=(--mode 160x90 --fps $fps)

# The run's frame on the screen at moment $1, and the first frame at or after it.
frame_at() { awk -v t="$1" -v fps=$fps 'BEGIN { printf "%d", int(t * 960 / 169 * fps + 1e-6) }'; }
frame_from() { awk -v t="$1" -v fps=$fps 'BEGIN { x = t * 960 / 169 * fps - 1e-6; n = int(x); if (n < x) n++; printf "%d", n }'; }
# Three frame times after moment $1, in patterns.
three_later() { awk -v t="$1" -v fps=$fps 'BEGIN { printf "%.10f", t + 3 * 169 / 960 / fps }'; }
name() { printf "frame_%06d.png" "$1"; }
# The picture of --at $1, named as vort-capture names it (C's rounding of the double).
at_name() { awk -v t="$1" 'BEGIN { printf "at_%.4f.png", t }'; }

# check PATH MOMENTS...: each moment drawn exactly, in two orders and inside a stretch.
check() {
  local path=$1
  shift
  local flag=() moments=("$@") last reversed=() t n from
  [ "$path" = reference ] && flag=(--reference)
  last=$(printf "%s\n" "${moments[@]}" | sort -g | tail -n 1)
  "$build/vort-capture" "${size[@]}" "${flag[@]}" --from 0 --to "$(three_later "$last")" --out "$work/$path-run" \
    2>/dev/null || { echo "FAIL: $path: the continuous run"; fail=1; return; }
  for ((k = ${#moments[@]} - 1; k >= 0; k--)); do reversed+=("${moments[k]}"); done
  local list=("${moments[*]}" "${reversed[*]}")
  for order in 0 1; do
    "$build/vort-capture" "${size[@]}" "${flag[@]}" --exact --at "${list[order]// /,}" --out "$work/$path-at$order" \
      2>/dev/null || { echo "FAIL: $path: --exact --at ${list[order]// /,}"; fail=1; }
  done
  for t in "${moments[@]}"; do
    n=$(frame_at "$t")
    for order in 0 1; do
      cmp -s "$work/$path-at$order/$(at_name "$t")" "$work/$path-run/$(name "$n")" ||
        { echo "FAIL: $path: --exact --at $t (order $order) is not frame $n of the run"; fail=1; }
    done
    "$build/vort-capture" "${size[@]}" "${flag[@]}" --exact --from "$t" --to "$(three_later "$t")" \
      --out "$work/$path-stretch-$t" 2>/dev/null || { echo "FAIL: $path: --exact --from $t"; fail=1; continue; }
    from=$(frame_from "$t")
    for k in 0 1 2; do
      cmp -s "$work/$path-stretch-$t/$(name $k)" "$work/$path-run/$(name $((from + k)))" ||
        { echo "FAIL: $path: frame $k of --exact --from $t is not frame $((from + k)) of the run"; fail=1; }
    done
  done
  rm -rf "$work/$path"-*
}

# Slides, tank, fire, helicopters (a cut to their scene), blast, quote.
check fast 2.9927083333 6.0 17.95625 23.52 34.6 34.9
# The reference path draws the same state in other passes; the first half of the show stands for it.
check reference 6.0 17.95625 23.52
# Below half scale the fire and the helicopters' smoke are drawn thinned: still the run's own
# frames, so the thinning depends on nothing but the frame.
size=(--mode 320x180 --fps $fps --scale 0.25)
check fast 17.95625 23.52

[ $fail = 0 ] && echo "ok: exact frames are the continuous run's frames on both drawing paths"
exit $fail
