#!/usr/bin/env bash
# After Run in the setup dialog (Enter, first choices), vort opens its window titled "VORT" at the
# display mode's size; closing the window, or pressing Escape, ends the process with status 0.
set -u
. "$(dirname "$0")/lib.sh"
start_on_display "$@"
log=$work/log
# The show starts full screen in the desktop mode (1280x1024 on our virtual X server).
mode=${screen_w}x$screen_h

run_and_end() {
  local how=$1
  "$build/vort" 2>"$log" & local pid=$!
  local id
  if ! press_run $pid || ! id=$(wait_for_final_window $pid); then
    kill -9 $pid 2>/dev/null
    wait_exit $pid 1
    echo "FAIL ($how): no window titled VORT (exit status $exit_status); vort said:"; cat "$log"; fail=1; return
  fi
  local geometry
  geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
  if [ "$geometry" != "$mode" ]; then
    echo "FAIL ($how): window geometry $geometry, expected the mode size $mode"; fail=1
  fi
  if [ "$how" = close ]; then
    "$build/vort-xclose" "$id"
  else
    xdotool windowfocus --sync "$id" key Escape
  fi
  wait_exit $pid 20
  if [ "$exit_status" != 0 ]; then
    echo "FAIL ($how): exit status $exit_status, expected 0"; fail=1
  else
    echo "ok ($how): window $geometry, exit status 0"
  fi
}

run_and_end close
run_and_end escape
exit $fail
