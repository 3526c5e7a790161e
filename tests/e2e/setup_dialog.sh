#!/usr/bin/env bash
# vort's setup dialog on a virtual X display: a 324 x 195 window titled "VORT" (named as X's
# conventions ask) in the middle of the screen with the logo's own pixels at (2, 2), after the
# flashing-lights notice (none with --gentle); Escape leaves it open; Exit and closing the window
# end vort with status 0, silently and without a window of the show. With no display at all, vort
# says so on standard error, points at vort-capture and fails.
set -u
. "$(dirname "$0")/lib.sh"
start_on_display "$@"

# Starts vort with options $2... and waits for its dialog; sets pid and id.
open_dialog() {
  "$build/vort" "${@:2}" 2>"$work/stderr" &
  pid=$!
  if ! id=$(wait_for_dialog $pid); then
    echo "FAIL ($1): no setup dialog; vort said:"; cat "$work/stderr"
    kill -9 $pid 2>/dev/null; wait_exit $pid 1
    return 1
  fi
}

# Checks that vort ended by itself with status 0, said nothing but the flashing-lights notice it
# gives every start, and opened no show window.
expect_silent_exit() {
  wait_exit $pid 20
  if [ "$exit_status" != 0 ]; then echo "FAIL ($1): exit status $exit_status, expected 0"; fail=1; fi
  if grep -v -x -q "this show contains flashing lights; --gentle reduces them" "$work/stderr"; then
    echo "FAIL ($1): vort said:"; cat "$work/stderr"; fail=1
  fi
  if [ "$(xdotool getdisplaygeometry)" != "$screen_w $screen_h" ]; then
    echo "FAIL ($1): the display mode changed"; fail=1
  fi
  [ "$exit_status" = 0 ] && echo "ok ($1): status 0, silent"
}

notice="this show contains flashing lights; --gentle reduces them"
if open_dialog look; then
  [ "$(head -n 1 "$work/stderr")" = "$notice" ] || { echo "FAIL (look): no flashing notice first:"; cat "$work/stderr"; fail=1; }
  named_by_convention "$id" VORT || { echo "FAIL (look): the dialog's name"; fail=1; }
  size=$(window_size "$id")
  position=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p')
  centred="$(( (screen_w - 324) / 2 )),$(( (screen_h - 195) / 2 ))"
  [ "$size" = 324x195 ] || { echo "FAIL: dialog is $size, expected 324x195"; fail=1; }
  [ "$position" = "$centred" ] || { echo "FAIL: dialog at $position, expected $centred"; fail=1; }
  shoot "$id" 2 2 320 100 "$work/logo.ppm"
  if diff -q <(ppm_rows "$work/logo.ppm") <(bmp_rows "$build/data/logo.bmp") >/dev/null; then
    echo "ok (look): $size at $position, the logo's pixels at (2, 2)"
  else
    echo "FAIL: the pixels at (2, 2) are not the logo's"; fail=1
  fi

  xdotool windowfocus --sync "$id" key Escape
  sleep 1
  if kill -0 $pid 2>/dev/null && window_visible "$id"; then
    echo "ok (escape): the dialog stays open"
  else
    echo "FAIL (escape): Escape closed the dialog"; fail=1
  fi
  # Exit: 34 x 15 units at (142, 103), so its middle is near pixel (238, 179).
  xdotool mousemove --window "$id" 238 179 click 1
  expect_silent_exit exit
else
  fail=1
fi

if open_dialog close --gentle; then
  "$build/vort-xclose" "$id"
  expect_silent_exit close
  [ -s "$work/stderr" ] && { echo "FAIL (close): a gentle run said:"; cat "$work/stderr"; fail=1; }
else
  fail=1
fi

# No display: a clear word on standard error and a failing status, before any window.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$build/vort" 2>"$work/nodisplay" || status=$?
if [ "$status" = 0 ] || ! grep -q "vort-capture" "$work/nodisplay"; then
  echo "FAIL (no display): status $status, vort said:"; cat "$work/nodisplay"; fail=1
else
  echo "ok (no display): status $status: $(cat "$work/nodisplay")"
fi
exit $fail
