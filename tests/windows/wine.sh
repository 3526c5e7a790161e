#!/usr/bin/env bash
# The Windows programs of vort-windows-x64.zip under Wine in a virtual X server: vort-capture.exe
# draws the pictures the Linux vort-capture draws at a table of moments, answers --help and refuses
# a wrong option, reports a missing picture; vort.exe shows the show in a window and ends on
# Escape, and its setup dialog shows and ends on Exit. The zip is unpacked into a folder whose name
# has a space and letters beyond ASCII. Usage: wine.sh LINUX_BUILD WINDOWS_BUILD
set -u
build=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
. "$(dirname "$0")/../e2e/lib.sh"
ensure_display "$@"

work=$(mktemp -d)
# A Wine prefix of the run's own, made by wineboot below; without Mono and Gecko, which VORT does
# not use and which Wine would otherwise offer to download, and without the debugger, which would
# wait for a user after a crash.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" SDL_AUDIODRIVER=dummy
cleanup() {
  wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
failed() {
  echo "FAIL: $*"
  fail=1
}

start=$(date +%s)
wine wineboot --init >/dev/null 2>&1
wineserver -w
echo "wineboot: $(($(date +%s) - start)) s"

tree="$work/VORT prüfung ü"
mkdir -p "$tree"
unzip -q "$windows/vort-windows-x64.zip" -d "$tree"
tree="$tree/vort-windows-x64"
capture="$tree/vort-capture.exe"

# --help and a refused option.
out=$(wine "$capture" --help 2>/dev/null)
status=$?
[ $status = 0 ] && grep -q "^usage: vort-capture" <<<"$out" || failed "--help (status $status)"
err=$(wine "$capture" --no-such-option 2>&1 >/dev/null)
status=$?
[ $status = 2 ] && grep -q "no-such-option" <<<"$err" || failed "a refused option (status $status: $err)"

# The same moments drawn by both programs at 640 x 360: the largest difference of a colour channel
# (0-255) and the number of pixels that differ at all, within the bounds measured for this Mesa.
max_channel=${VORT_WINE_MAX_CHANNEL:-0}
max_pixels=${VORT_WINE_MAX_PIXELS:-0}
moments="1 4.5 8.25 12.3 16 20.5 24.75 28 31.5 34.25"
mkdir -p "$work/linux"
(unset DISPLAY WAYLAND_DISPLAY; "$build/vort-capture" --mode 640x360 --at "${moments// /,}" --out "$work/linux" \
  >/dev/null 2>"$work/linux.err") || failed "Linux captures: $(cat "$work/linux.err")"
start=$(date +%s)
wine "$capture" --mode 640x360 --at "${moments// /,}" --out 'frames\wine' >/dev/null 2>"$work/wine.err" ||
  failed "Wine captures: $(cat "$work/wine.err")"
echo "vort-capture.exe: ${moments// /, } in $(($(date +%s) - start)) s"
for linux in "$work"/linux/at_*.png; do
  wine_png="$tree/frames/wine/$(basename "$linux")"
  if [ ! -f "$wine_png" ]; then
    failed "no $(basename "$linux") from vort-capture.exe"
    continue
  fi
  channel=$(compare -metric PAE "$linux" "$wine_png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
  channel=$(awk -v v="${channel:-1}" 'BEGIN { printf "%d", v * 255 + 0.5 }')
  pixels=$(compare -metric AE "$linux" "$wine_png" null: 2>&1)
  echo "$(basename "$linux"): largest channel difference $channel, pixels differing $pixels"
  [ "$channel" -le "$max_channel" ] && [ "$pixels" -le "$max_pixels" ] ||
    failed "$(basename "$linux") differs beyond $max_channel per channel or $max_pixels pixels"
done

# A missing picture: the message on standard error and a non-zero status.
mv "$tree/data/flare.jpg" "$work/flare.jpg"
err=$(wine "$capture" --mode 320x180 --at 1 --out 'frames\missing' 2>&1 >/dev/null)
status=$?
[ $status != 0 ] && grep -qF 'error opening file:' <<<"$err" && grep -qF 'data\flare.jpg' <<<"$err" ||
  failed "missing data\\flare.jpg (status $status: $err)"
mv "$work/flare.jpg" "$tree/data/flare.jpg"

# The preview window: the show on screen (not black), ended by Escape with status 0.
wine "$tree/vort.exe" --windowed 640x360 --from 12 >"$work/vort.out" 2>&1 &
pid=$!
if id=$(wait_for_final_window $pid); then
  sleep 8
  import -window root -crop "$(window_size "$id")+$(xdotool getwindowgeometry "$id" |
    sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1+\2/p')" +repage "$work/show.png"
  cp "$work/show.png" "$windows/wine-show.png"
  mean=$(convert "$work/show.png" -colorspace gray -format "%[fx:round(mean*255)]" info:)
  echo "vort.exe window: mean grey $mean"
  [ "$mean" -gt 8 ] || failed "the show's window is black (mean $mean)"
  xdotool windowfocus --sync "$id" key Escape
fi
wait_exit $pid 30
[ "$exit_status" = 0 ] || failed "vort.exe --windowed: status $exit_status ($(tail -3 "$work/vort.out"))"

# The setup dialog: shown, then Exit (the sixth control in tab order, after the two lists and the
# three switches) ends vort.exe with status 0 and no show.
wine "$tree/vort.exe" >"$work/dialog.out" 2>&1 &
pid=$!
id=""
for _ in $(seq 1 120); do
  id=$(xdotool search --onlyvisible --name '^VORT$' 2>/dev/null | head -1)
  [ -n "$id" ] && break
  sleep 0.5
done
if [ -n "$id" ]; then
  sleep 2
  import -window "$id" "$windows/wine-dialog.png"
  echo "setup dialog: $(window_size "$id")"
  xdotool windowfocus --sync "$id" key --delay 200 Tab Tab Tab Tab Tab space
else
  failed "no setup dialog"
fi
wait_exit $pid 30
[ "$exit_status" = 0 ] || failed "vort.exe Exit: status $exit_status ($(tail -3 "$work/dialog.out"))"

[ $fail = 0 ] && echo "ok: vort.exe and vort-capture.exe under Wine"
exit $fail
