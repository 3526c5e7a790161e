#!/usr/bin/env bash
# Anti-alias in a real window: `vort --windowed 640x360 --antialias` gets a 4-sample visual from the
# X server (its window titled "VORT (FSAA)"), every copy out of it (frame target, glow levels,
# depth map) reaches its texture without a GL error (Mesa reports each one on standard error under
# MESA_DEBUG), and the picture shows as it does without anti-alias. Both drawing paths, the
# helicopters' burning sky of 28.3 held in a short loop: a picture that reaches the window only
# through the frame target and the screen passes (the opening's flag at 1 is drawn over them).
set -u
. "$(dirname "$0")/lib.sh"
start_on_display "$@"
export MESA_DEBUG=1

# Mean of the three channels of the rectangle $2 $3 $4 $5 (x y width height) of window $1.
window_mean() {
  shoot "$@" "$work/shot.ppm" || return 1
  ppm_rows "$work/shot.ppm" | awk '{ for (i = 1; i <= NF; i++) s += $i; n += NF } END { printf "%.2f\n", s / n }'
}

# Runs vort with options $3... in its window, whose title the pattern $2 matches, and prints the
# picture's mean once the loaded show is on the screen (the sky is bright, the loading screen
# black); $1 names the run in messages and files.
picture_mean() {
  local name=$1 title=$2
  shift 2
  "$build/vort" --windowed 640x360 --from 28.3 --loop 28.3:28.35 "$@" 2>"$work/$name.log" & local pid=$!
  local id mean=0
  if ! id=$(wait_for_final_window $pid "$title"); then
    kill -9 $pid 2>/dev/null
    wait_exit $pid 1
    echo "FAIL ($name): no window (exit status $exit_status); vort said:" >&2; cat "$work/$name.log" >&2
    return 1
  fi
  for _ in $(seq 1 40); do
    mean=$(window_mean "$id" 0 0 640 360) || break
    awk -v m="$mean" 'BEGIN { exit !(m > 40) }' && break
    sleep 1
  done
  sleep 2
  mean=$(window_mean "$id" 0 0 640 360)
  xdotool windowfocus --sync "$id" key Escape
  wait_exit $pid 20
  if [ "$exit_status" != 0 ]; then
    echo "FAIL ($name): status $exit_status after Escape, expected 0; vort said:" >&2; cat "$work/$name.log" >&2
    return 1
  fi
  echo "$mean"
}

for path in fast reference; do
  if [ $path = reference ]; then export VORT_REFERENCE=1; fi
  read -r plain < <(picture_mean "$path-plain" '^VORT$') || { fail=1; continue; }
  read -r smooth < <(picture_mean "$path-antialias" '^VORT \(FSAA\)$' --antialias) || { fail=1; continue; }
  errors=$(grep -h 'Mesa: User error' "$work/$path-plain.log" "$work/$path-antialias.log" | sort -u)
  if [ -n "$errors" ]; then
    echo "FAIL ($path): GL errors:"; echo "$errors"; fail=1
  fi
  # A frame target left unwritten leaves the screen passes nothing to draw: a black picture. The
  # sun's glow and the picture's stretch follow the music's spectrum as the sound device plays it,
  # so the brightness of two live runs differs by up to about 30 levels, with or without samples.
  check "$path: the picture without anti-alias shows the sky" "v > 40" "$plain"
  check "$path: the anti-aliased picture shows the sky" "v > 40" "$smooth"
  echo "$path: picture mean $plain plain, $smooth with anti-alias"
done
exit $fail
