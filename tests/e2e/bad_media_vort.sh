#!/usr/bin/env bash
# Bad media in the show itself, started with Run in the setup dialog (full screen) under a virtual
# X server: a fatal error leaves the display in its original mode, with the message on standard
# error (no box can be shown here) and status 0; under FUCK_VORT with empty data/ and glsl/ the
# show starts, reports every missing file and runs until Escape.
set -u
build=$1
. "$(dirname "$0")/lib.sh"
ensure_display "$@"
export SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
mode=$(xdotool getdisplaygeometry)

tree=$work/tree
mkdir -p "$tree/glsl" "$tree/data"
cp "$build/vort" "$tree/"
ln -s "$build"/glsl/* "$tree/glsl/"
ln -s "$build"/data/* "$tree/data/"
rm "$tree/data/oprod.jpg"
"$tree/vort" 2>"$work/err" & pid=$!
press_run $pid || { echo "FAIL missing slide: no setup dialog"; fail=1; }
wait_exit $pid 120
after=$(xdotool getdisplaygeometry)
if [ "$exit_status" != 0 ]; then
  echo "FAIL missing slide: exit status $exit_status"; cat "$work/err"; fail=1
elif ! grep -qF "VORT: error opening file: $tree/data/oprod.jpg" "$work/err"; then
  echo "FAIL missing slide: no message"; cat "$work/err"; fail=1
elif [ "$after" != "$mode" ]; then
  echo "FAIL missing slide: display left at $after, was $mode"; fail=1
else
  echo "ok missing slide: status 0, message, display still $after"
fi

rm -f "$tree"/glsl/* "$tree"/data/*
FUCK_VORT=1 "$tree/vort" 2>"$work/err" & pid=$!
if ! press_run $pid || ! id=$(wait_for_final_window $pid); then
  wait_exit $pid 1
  echo "FAIL override: no window (exit status $exit_status)"; tail -n 20 "$work/err"; fail=1
else
  sleep 3
  xdotool windowfocus --sync "$id" key Escape
  wait_exit $pid 30
  if [ "$exit_status" != 0 ]; then
    echo "FAIL override: exit status $exit_status"; tail -n 20 "$work/err"; fail=1
  else
    missing=0
    for f in "$build"/glsl/* "$build"/data/*.jpg "$build"/data/*.mpg "$build"/data/Bass2.mp3; do
      rel=${f#"$build"/}
      grep -qE "^VORT: (error opening file:|Couldn't find file) $tree/$rel\$" "$work/err" || { echo "FAIL override: $rel not reported"; missing=1; }
    done
    [ $missing = 0 ] && echo "ok override: ran until Escape, every missing file reported" || fail=1
  fi
fi
exit $fail
