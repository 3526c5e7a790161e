#!/usr/bin/env bash
# vort's automatic picture scale, end to end in a window under the X server: with a target frame
# rate no machine reaches (set by VORT_TARGET_FPS) the show starts at the floor of 0.25, the hold
# after loading having measured it, so not one frame shown is at full size; with a target of 1 frame a second (--target-fps, over the variable) it stays at 1.
# VORT_SCALE fixes the scale, and --scale overrides it. --stats reports each on standard error
# when SIGTERM ends the show (with status 128 + 15), in the form scripts read; --timeline then
# writes one row per frame counted there, at its scale, and prints the table of the stages.
set -u
build=$1
. "$(dirname "$0")/lib.sh"
ensure_display "$@"
export SDL_AUDIODRIVER=dummy
fail=0
log=$(mktemp)
stages=$(mktemp)
trap 'rm -f "$log" "$stages"' EXIT

# Runs the preview for about $1 seconds of show with the variable $2 (NAME=VALUE) set and options
# $3...; its stats line into $line.
stats_at() {
  local seconds=$1 variable=$2
  shift 2
  line=
  env "$variable" "$build/vort" --windowed 320x180 --from 12 --stats "$@" 2>"$log" & local pid=$!
  if ! wait_for_final_window $pid >/dev/null; then
    kill -9 $pid 2>/dev/null
    echo "FAIL: no window with $variable $*; vort said:"; cat "$log"; fail=1; return
  fi
  sleep "$seconds"
  kill -TERM $pid
  wait_exit $pid 20
  [ "$exit_status" = 143 ] || { echo "FAIL: $variable $*: exit status $exit_status"; fail=1; }
  line=$(grep '^stats: ' "$log")
}

stats_at 8 VORT_TARGET_FPS=1000
echo "VORT_TARGET_FPS=1000: $line"
[[ "$line" =~ ^stats:\ ([0-9]+)\ frames,\ [0-9.]+\ fps,\ scale\ 0\.25-0\.25$ ]] && (( BASH_REMATCH[1] > 10 )) ||
  { echo "FAIL: an unreachable target should start the show at the floor: '$line'"; fail=1; }

stats_at 8 VORT_TARGET_FPS=1000 --target-fps 1
echo "VORT_TARGET_FPS=1000 --target-fps 1: $line"
[[ "$line" =~ ^stats:\ [0-9]+\ frames,\ [0-9.]+\ fps,\ scale\ 1\.00-1\.00$ ]] ||
  { echo "FAIL: a target of 1 fps should keep the scale at 1: '$line'"; fail=1; }

# A fixed scale: the variable's, then the option's over it, measured by the timeline.
for row in "0.50 VORT_SCALE=0.5" "0.35 VORT_SCALE=0.5 --scale 0.35 --timeline $stages"; do
  read -r want variable options <<<"$row"
  stats_at 8 "$variable" $options
  echo "$variable $options: $line"
  [[ "$line" =~ ^stats:\ ([0-9]+)\ frames?,\ [0-9.]+\ fps,\ scale\ $want-$want$ ]] ||
    { echo "FAIL: $variable $options should hold the scale at $want: '$line'"; fail=1; }
done

# The timeline of the last run: its frames are the ones --stats counted, each at the fixed scale,
# and the scene and the present took time in every one.
frames=${BASH_REMATCH[1]:-0}
rows=$(awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
  $2 == "0.350" && $(col["scene"]) > 0 && $(col["present"]) > 0 { n++ } END { print n + 0 }' "$stages")
[ "$(head -n 1 "$stages" | cut -d, -f1-4)" = frame,scale,ms,other ] && [ "$rows" = "$frames" ] &&
  [ "$(wc -l <"$stages")" = $((frames + 1)) ] && grep -q "^$frames frames, [0-9.]* fps$" "$log" &&
  grep -q '^present ' "$log" ||
  { echo "FAIL: --timeline should keep the $frames frames of --stats, each at 0.35 with a scene and a present ($rows did):"; cat "$log"; fail=1; }
exit $fail
