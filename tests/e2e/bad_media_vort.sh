#!/usr/bin/env bash
# Bad media in the show itself, started with Run in the setup dialog (full screen) under a virtual
# X server with X core fonts, driven as a user would: every message comes in a box captioned "VORT"
# that shows on the screen, and on standard error. A fatal error restores the display before its
# box, and Return in the box ends the show with status 1; a stop signal takes the box down with
# the program, with 128 + the signal; under FUCK_VORT with empty data/ and
# glsl/ the show starts, a box over its window reports each missing file (each text once), and
# after each Return the show carries on, until Escape. (message_fallback.sh covers a display without fonts.)
set -u
. "$(dirname "$0")/lib.sh"
start_on_display "$@"
if ! display_has_core_fonts; then
  echo "skipped: this display has no X core fonts, so no message box can be shown (message_fallback.sh covers it)"
  exit 77
fi
mode="$screen_w $screen_h"

# The show's window, found by name; nothing when it is not mapped.
show_window() {
  titled_windows '^VORT$' | tail -n 1
}

tree=$work/tree
make_tree "$tree"
rm "$tree/data/oprod.jpg"
"$tree/vort" 2>"$work/err" & pid=$!
press_run $pid || { echo "FAIL missing slide: no setup dialog"; fail=1; }
if ! box=$(wait_for_box $pid 120); then
  wait_exit $pid 1
  echo "FAIL missing slide: no message box (exit status $exit_status)"; cat "$work/err"; fail=1
else
  # The display is restored before the box, so the box is never hidden by a full-screen picture.
  behind=$(show_window)
  during=$(xdotool getdisplaygeometry)
  [ -z "$behind" ] || { echo "FAIL missing slide: the show's window $behind is still up behind the box"; fail=1; }
  [ "$during" = "$mode" ] || { echo "FAIL missing slide: display at $during under the box, was $mode"; fail=1; }
  box_on_screen "$box" || { echo "FAIL missing slide: the box is not on the screen"; fail=1; }
  named_by_convention "$box" VORT || { echo "FAIL missing slide: the box's name"; fail=1; }
  answer_box "$box" || { echo "FAIL missing slide: Return did not close the box"; fail=1; }
  wait_exit $pid 30
  after=$(xdotool getdisplaygeometry)
  if [ "$exit_status" != 1 ]; then
    echo "FAIL missing slide: exit status $exit_status"; cat "$work/err"; fail=1
  elif ! grep -qxF "VORT: error opening file: $tree/data/oprod.jpg" "$work/err"; then
    echo "FAIL missing slide: the message is not on standard error"; cat "$work/err"; fail=1
  elif [ "$after" != "$mode" ]; then
    echo "FAIL missing slide: display left at $after, was $mode"; fail=1
  else
    echo "ok missing slide: box on the screen, Return, status 1, message on stderr, display still $after"
  fi
fi

# A box does not outlive a stop signal: sent to vort (as kill does) or to its whole process group
# (as timeout and Ctrl-C do), it ends the box and vort with 128 + the signal. They go at once; the
# limit of ten seconds is for a loaded machine, and a box that stays keeps vort waiting on it, so
# it still fails. A
# window too large for the adapter brings the box straight away. A background job of this script
# would start with SIGINT ignored, as nohup leaves it; vort starts as from a terminal here.
for row in "TERM 143 vort" "INT 130 group" "HUP 129 vort" "TERM 143 group"; do
  read -r sig status whom <<<"$row"
  env --default-signal=INT setsid "$build/vort" --windowed 17000x200 2>"$work/err" & pid=$!
  if ! box=$(wait_for_box $pid 60); then
    wait_exit $pid 1
    echo "FAIL SIG$sig: no message box (exit status $exit_status)"; cat "$work/err"; fail=1; continue
  fi
  target=$pid
  [ "$whom" = group ] && target=-$pid
  kill -s "$sig" -- "$target"
  wait_exit $pid 10
  sleep 0.2
  [ "$exit_status" = 124 ] && kill -9 -- -$pid 2>/dev/null
  if [ "$exit_status" != "$status" ]; then
    echo "FAIL SIG$sig to the $whom: exit status $exit_status, expected $status"; cat "$work/err"; fail=1
  elif xwininfo -id "$box" 2>/dev/null | grep -q IsViewable; then
    echo "FAIL SIG$sig to the $whom: the box is still up"; fail=1
  else
    echo "ok SIG$sig to the $whom: box and vort ended, status $status"
  fi
done

# Under the override every missing file brings a box over the full-screen show, owned by its window;
# after each Return the show is still running.
rm -f "$tree"/glsl/* "$tree"/data/*
FUCK_VORT=1 "$tree/vort" 2>"$work/err" & pid=$!
press_run $pid || { echo "FAIL override: no setup dialog"; fail=1; }
boxes=0 limit=120
while box=$(wait_for_box $pid $limit); do
  boxes=$((boxes + 1))
  show=$(show_window)
  owner=$(xprop -id "$box" WM_TRANSIENT_FOR 2>/dev/null | grep -o '0x[0-9a-f]*')
  if [ -z "$show" ] || [ "$((owner))" != "$show" ]; then
    echo "FAIL override: box $boxes is not owned by the show's window ($owner, window ${show:-none})"; fail=1; break
  fi
  # A screenshot takes about a second: the first box and every fifth one are looked at.
  if (( boxes % 5 == 1 )) && ! box_on_screen "$box"; then
    echo "FAIL override: box $boxes is not on the screen"; fail=1; break
  fi
  answer_box "$box" "$work/err" || { echo "FAIL override: Return did not close box $boxes"; fail=1; break; }
  kill -0 $pid 2>/dev/null || { echo "FAIL override: the show ended after box $boxes"; fail=1; break; }
  limit=10
done
# A message that comes again (a missing picture drawn on every frame) is boxed the first time only.
messages=$(grep '^VORT: ' "$work/err" | sort -u | wc -l)
if ! kill -0 $pid 2>/dev/null || ! id=$(wait_for_final_window $pid); then
  wait_exit $pid 1
  echo "FAIL override: no show after $boxes boxes (exit status $exit_status)"; tail -n 20 "$work/err"; fail=1
else
  [ "$boxes" -gt 0 ] && [ "$boxes" = "$messages" ] ||
    { echo "FAIL override: $boxes boxes answered, $messages different messages on standard error"; fail=1; }
  sleep 3
  xdotool windowfocus --sync "$id" key Escape
  wait_exit $pid 30
  after=$(xdotool getdisplaygeometry)
  if [ "$exit_status" != 0 ]; then
    echo "FAIL override: exit status $exit_status"; tail -n 20 "$work/err"; fail=1
  elif [ "$after" != "$mode" ]; then
    echo "FAIL override: display left at $after, was $mode"; fail=1
  else
    missing=0
    for f in "$build"/glsl/* "$build"/data/*.jpg "$build"/data/*.mpg "$build"/data/Bass2.mp3; do
      rel=${f#"$build"/}
      grep -qE "^VORT: (error opening file:|Couldn't find file) $tree/$rel\$" "$work/err" || { echo "FAIL override: $rel not reported"; missing=1; }
    done
    [ $missing = 0 ] && echo "ok override: $boxes boxes answered, ran until Escape, every missing file reported" || fail=1
  fi
fi
exit $fail
