#!/usr/bin/env bash
# The developer keys through the real event path: X key presses on the show's window. In vort,
# Escape while frozen ends the show with status 0. In vort-keys-probe (the same window, music and
# frame loop, with a frame that reads the clock and reports the frozen position), Pause freezes the
# position, each Page Down while frozen moves it one fine step (1/256 pattern) forward, Page Up one
# back, and Pause again goes back to live. Usage: developer_keys.sh <build dir>
set -u
. "$(dirname "$0")/lib.sh"
start_on_display "$@"

# Starts vort with the dialog's first choices and waits for its music: the loading ends, then the
# 2-second pause passes. Sets pid and id.
start_show() {
  "$build/vort" 2>"$work/stderr" &
  pid=$!
  if press_run $pid && id=$(wait_for_final_window $pid) && wait_loading_bar $pid >/dev/null; then
    sleep 2.5
    return 0
  fi
  echo "FAIL ($1): the show did not start; vort said:"; cat "$work/stderr"
  kill -9 $pid 2>/dev/null; wait_exit $pid 1
  fail=1
  return 1
}

key() {
  xdotool windowfocus --sync "$id" key --delay 10 "$@"
}

# vort: Pause, then Escape while frozen. Whether the picture holds cannot be read off the screen:
# frozen, the film grain still jumps on every frame and the clips follow the system's clock, so
# the frozen position is checked through the probe below.
if start_show freeze; then
  key Pause
  sleep 0.5
  key Escape
  wait_exit $pid 20
  if [ "$exit_status" = 0 ]; then echo "ok (escape): status 0"
  else echo "FAIL (escape): exit status $exit_status"; cat "$work/stderr"; fail=1; fi
fi

# The probe: the frozen position as the keys move it.
"$build/vort-keys-probe" >"$work/positions" 2>"$work/stderr" &
pid=$!
if id=$(wait_for_final_window $pid); then
  sleep 3
  for k in Pause Next Next Prior Pause; do
    key "$k"
    sleep 0.5
  done
  key Escape
  wait_exit $pid 20
  [ "$exit_status" = 0 ] || { echo "FAIL (probe): exit status $exit_status"; cat "$work/stderr"; fail=1; }
  # Expected: frozen F (F > 0), F + 1/256, F + 2/256, F + 1/256, then 0 (live again).
  if awk 'function near(a, b) { return a - b < 1e-6 && b - a < 1e-6 }
          BEGIN { s = 1 / 256 } { v[NR] = $2 }
          END { f = v[1]; exit !(NR == 5 && f > 0 && near(v[2], f + s) && near(v[3], f + 2 * s) && near(v[4], f + s) && v[5] == 0) }' \
      "$work/positions"; then
    echo "ok (probe): $(tr '\n' ' ' < "$work/positions")"
  else
    echo "FAIL (probe): frozen positions were: $(tr '\n' ' ' < "$work/positions")"; fail=1
  fi
else
  echo "FAIL (probe): no window"; cat "$work/stderr"; kill -9 $pid 2>/dev/null; wait_exit $pid 1; fail=1
fi
exit $fail
