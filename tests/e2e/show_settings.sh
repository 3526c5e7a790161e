#!/usr/bin/env bash
# The setup dialog's choices reach the show. With Fullscreen unchecked and 16:9 chosen, vort opens
# an ordinary (not full-screen) window of the mode's size, and the 16:9 picture fills its whole
# height: the loading bar, a tenth of the picture's height, is a twentieth of the window's. With
# the first choices (full screen, 4:3) the picture is letterboxed to three quarters of the height.
# The bar can only be measured when loading lasts long enough to catch it on screen.
set -u
. "$(dirname "$0")/lib.sh"
start_on_display "$@"
log=$work/log

# run_with <name> <letterbox> <fullscreen 0/1> <xdotool commands for the dialog...>
run_with() {
  local name=$1 letterbox=$2 fullscreen=$3
  shift 3
  "$build/vort" 2>"$log" &
  local pid=$! dialog id bar
  if ! dialog=$(wait_for_dialog $pid); then
    echo "FAIL ($name): no setup dialog"; cat "$log"; kill -9 $pid; wait_exit $pid 1; fail=1; return
  fi
  xdotool windowfocus --sync "$dialog"
  local step
  for step in "$@"; do
    set -- $step
    case $1 in
      click) xdotool mousemove --window "$dialog" "$2" "$3" click 1 ;;
      key) xdotool key "$2" ;;
    esac
    sleep 0.3
  done
  if ! id=$(wait_for_final_window $pid) || ! bar=$(wait_loading_bar $pid); then
    echo "FAIL ($name): the show did not start"; cat "$log"; kill -9 $pid; wait_exit $pid 1; fail=1; return
  fi
  local size hints rows first expected
  size=$(window_size "$id")
  # With no window manager there is no full-screen state to read; SDL marks an ordinary window
  # of fixed size with equal minimum and maximum size hints, and a full-screen one with none.
  hints=$(xprop -id "$id" WM_NORMAL_HINTS | grep -c "program specified m..imum size: $screen_w by $screen_h")
  read -r rows first <<<"$bar"
  expected=$(awk -v h="$screen_h" -v l="$letterbox" 'BEGIN { printf "%d", h * l / 20 + 0.5 }')
  [ "$size" = "${screen_w}x${screen_h}" ] || { echo "FAIL ($name): window $size"; fail=1; }
  if [ "$fullscreen" = 1 ] && [ "$hints" != 0 ]; then
    echo "FAIL ($name): an ordinary window, expected full screen"; fail=1
  elif [ "$fullscreen" = 0 ] && [ "$hints" != 2 ]; then
    echo "FAIL ($name): not an ordinary window of the mode's size"; fail=1
  fi
  if [ -z "$bar" ]; then
    echo "skipped ($name): the loading was over before its bar could be measured"
  elif (( rows < expected - 1 || rows > expected + 1 )); then
    echo "FAIL ($name): loading bar $rows rows high, expected $expected"; fail=1
  elif (( first * 2 + rows < screen_h - 2 || first * 2 + rows > screen_h + 2 )); then
    echo "FAIL ($name): loading bar from row $first is not centred"; fail=1
  fi
  xdotool windowfocus --sync "$id" key Escape
  wait_exit $pid 20
  [ "$exit_status" = 0 ] || { echo "FAIL ($name): exit status $exit_status"; fail=1; }
  echo "ran ($name): window $size, loading bar $rows rows from row $first (expected $expected), status $exit_status"
}

# Fullscreen is 46 x 11 units at (6, 105): its box is near pixel (16, 179). The aspect list is
# 28 x 37 units at (186, 64): its first line is near pixel (300, 110). Run's middle is near (295, 179).
run_with windowed-16:9 1.0 0 "click 16 179" "click 300 110" "key Down" "key Down" "click 295 179"
run_with fullscreen-4:3 0.75 1 "key Return"
exit $fail
