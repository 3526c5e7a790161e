#!/usr/bin/env bash
# vort's automatic picture scale, end to end in a window under the X server: with a target frame
# rate no machine reaches it goes down to the floor of 0.25 within its first frames; with a target
# of 1 frame a second it stays at 1. --stats reports both on standard error when SIGTERM ends the
# show (with status 128 + 15), in the form scripts read.
set -u
build=$1
. "$(dirname "$0")/lib.sh"
ensure_display "$@"
export SDL_AUDIODRIVER=dummy
fail=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Runs the preview at target $1 fps for about $2 seconds of show; its stats line into $line.
stats_at() {
  line=
  "$build/vort" --windowed 320x180 --from 12 --target-fps "$1" --stats 2>"$log" & local pid=$!
  if ! wait_for_final_window $pid >/dev/null; then
    kill -9 $pid 2>/dev/null
    echo "FAIL: no window at target $1; vort said:"; cat "$log"; fail=1; return
  fi
  sleep "$2"
  kill -TERM $pid
  wait_exit $pid 20
  [ "$exit_status" = 143 ] || { echo "FAIL: target $1: exit status $exit_status"; fail=1; }
  line=$(grep '^stats: ' "$log")
}

stats_at 1000 20
echo "target 1000: $line"
[[ "$line" =~ ^stats:\ ([0-9]+)\ frames,\ [0-9.]+\ fps,\ scale\ 0\.25-1\.00$ ]] && (( BASH_REMATCH[1] > 10 )) ||
  { echo "FAIL: an unreachable target should reach the floor: '$line'"; fail=1; }

stats_at 1 8
echo "target 1: $line"
[[ "$line" =~ ^stats:\ [0-9]+\ frames,\ [0-9.]+\ fps,\ scale\ 1\.00-1\.00$ ]] ||
  { echo "FAIL: a target of 1 fps should keep the scale at 1: '$line'"; fail=1; }
exit $fail
