#!/usr/bin/env bash
# The Windows programs of vort-<version>-windows-x64.zip under Wine in a virtual X server: the zip
# holds what its README.txt lists, the flashing warning first; vort-capture.exe draws the pictures
# the Linux vort-capture draws at a table of moments, answers --help and --version (the zip's
# version), refuses a wrong option and reports a missing picture; vort.exe shows the show in a
# window and ends on Escape, shows its own box for a missing picture and ends with status 1 after
# Return, ends with status 0 when taskkill closes it, and its setup dialog shows and ends on Exit;
# the launcher for reduced flashing starts vort.exe --gentle. The zip is unpacked into a folder
# whose name has a space and letters beyond ASCII. Usage: wine.sh LINUX_BUILD WINDOWS_BUILD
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

# Makes the prefix; a start that fails or hangs (seen on a loaded machine) is ended and tried again
# from scratch.
boot_prefix() {
  local attempt
  for attempt in 1 2 3; do
    timeout 300 wine wineboot --init >/dev/null 2>&1 && timeout 120 wineserver -w && return 0
    echo "wineboot: attempt $attempt failed"
    wineserver -k 2>/dev/null
    rm -rf "$WINEPREFIX"
  done
  return 1
}

# A program of the zip, ended if it hangs (a crash would otherwise leave it waiting).
run_exe() {
  timeout 300 wine "$@"
}

start=$(date +%s)
boot_prefix || { echo "FAIL: no Wine prefix"; exit 1; }
echo "wineboot: $(($(date +%s) - start)) s"

tree="$work/VORT prüfung ü"
mkdir -p "$tree"
read -r zip version < <(. "$(dirname "$0")/../../scripts/build-windows.sh" && echo "$(zip_name) $(vort_version)")
unzip -q "$windows/$zip.zip" -d "$tree"
tree="$tree/$zip"
capture="$tree/vort-capture.exe"

# The zip's contents: the programs, the launcher, the font and its licence, README.txt (Windows
# line ends, the flashing warning before anything else), every medium and shader source of the
# Linux build.
listing=$(cd "$tree" && find . -maxdepth 1 -mindepth 1 | sort | tr '\n' '|')
[ "$listing" = "./DejaVuSansMono-licence.txt|./DejaVuSansMono.ttf|./README.txt|./VORT (reduced flashing).cmd|./data|./glsl|./vort-capture.exe|./vort.exe|" ] ||
  failed "the zip holds: $listing"
media=$(cd "$build/data" && ls *.jpg *.mpg *.mp3 | sort)
[ "$(cd "$tree/data" && ls | sort)" = "$media" ] || failed "the zip's data\ is not the build's media"
[ "$(cd "$tree/glsl" && ls | sort)" = "$(cd "$build/glsl" && ls | sort)" ] || failed "the zip's glsl\ is not the build's"
[ "$(sed -n 4p "$tree/README.txt" | cut -c1-26)" = "WARNING: FLASHING LIGHTS. " ] && grep -q $'\r$' "$tree/README.txt" ||
  failed "README.txt does not open with the flashing warning: $(head -5 "$tree/README.txt")"
# Relative paths are the tree's, as when a user starts the programs from a console in that folder.
cd "$tree"
mkdir -p frames

# --help and a refused option.
out=$(run_exe "$capture" --help 2>/dev/null)
status=$?
[ $status = 0 ] && grep -q "^usage: vort-capture" <<<"$out" || failed "--help (status $status)"
out=$(run_exe "$capture" --version 2>/dev/null)
status=$?
[ $status = 0 ] && grep -qE "^vort-capture $version( |$(printf '\r')|$)" <<<"$out" || failed "--version (status $status): $out"
err=$(run_exe "$capture" --no-such-option 2>&1 >/dev/null)
status=$?
[ $status = 2 ] && grep -q "no-such-option" <<<"$err" || failed "a refused option (status $status: $err)"

# The same moments drawn by both programs at 640 x 360. The Mesa is the same, but the C libraries'
# mathematics are not: particles (shards, smoke, sparks) drift apart over the warm-up, and the
# video clips' decoder rounds its transform differently (a level or two). Bounds, three times the
# worst measured (0.67 % and 0.20 at 24.75): the share of pixels that differ by more than 3 % of
# the range, and the mean difference per channel (0-255).
max_share=${VORT_WINE_MAX_SHARE:-0.02}
max_mean=${VORT_WINE_MAX_MEAN:-0.6}
moments="1 4.5 8.25 12.3 16 20.5 24.75 28 31.5 34.25"
mkdir -p "$work/linux"
(unset DISPLAY WAYLAND_DISPLAY; "$build/vort-capture" --mode 640x360 --at "${moments// /,}" --out "$work/linux" \
  >/dev/null 2>"$work/linux.err") || failed "Linux captures: $(cat "$work/linux.err")"
start=$(date +%s)
run_exe "$capture" --mode 640x360 --at "${moments// /,}" --out 'frames\wine' >/dev/null 2>"$work/wine.err" ||
  failed "Wine captures: $(cat "$work/wine.err")"
echo "vort-capture.exe: ${moments// /, } in $(($(date +%s) - start)) s"
for linux in "$work"/linux/at_*.png; do
  wine_png="$tree/frames/wine/$(basename "$linux")"
  if [ ! -f "$wine_png" ]; then
    failed "no $(basename "$linux") from vort-capture.exe"
    continue
  fi
  pixels=$(compare -fuzz 3% -metric AE "$linux" "$wine_png" null: 2>&1)
  mean=$(compare -metric MAE "$linux" "$wine_png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
  read -r share mean < <(awk -v p="$pixels" -v m="${mean:-1}" 'BEGIN { printf "%.4f %.2f", p / (640 * 360), m * 255 }')
  echo "$(basename "$linux"): pixels differing $pixels (share $share), mean difference $mean"
  awk -v s="$share" -v m="$mean" -v ms="$max_share" -v mm="$max_mean" 'BEGIN { exit !(s <= ms && m <= mm) }' ||
    failed "$(basename "$linux") differs beyond a share of $max_share or a mean of $max_mean"
done

# A missing picture: the message on standard error and a non-zero status.
mv "$tree/data/flare.jpg" "$work/flare.jpg"
err=$(run_exe "$capture" --mode 320x180 --at 1 --out 'frames\missing' 2>&1 >/dev/null)
status=$?
[ $status != 0 ] && grep -qF 'error opening file:' <<<"$err" && grep -qF 'data\flare.jpg' <<<"$err" ||
  failed "missing data\\flare.jpg (status $status: $err)"
mv "$work/flare.jpg" "$tree/data/flare.jpg"

# Window $1 as PNG file $2 (the shared screenshot tool writes PPM).
window_png() {
  local size
  size=$(window_size "$1") || return 1
  shoot "$1" 0 0 "${size%x*}" "${size#*x}" "$work/shot.ppm" && convert "$work/shot.ppm" "$2"
}

# Window $1 kept as PNG file $2, said as "NAME: SIZE, mean grey N" ($3 names it); fails unless the
# mean grey (0-255) is above $4.
shot_brighter_than() {
  local mean
  window_png "$1" "$2" || { failed "no screenshot of $3"; return 1; }
  mean=$(convert "$2" -colorspace gray -format "%[fx:round(mean*255)]" info:)
  echo "$3: $(window_size "$1"), mean grey $mean"
  [ "$mean" -gt "$4" ] || failed "$3 is too dark (mean $mean)"
}

# The preview window: the show on screen (not black), ended by Escape with status 0. The window is
# looked up again after the show has run a while: the start's probe window may have come and gone.
wine "$tree/vort.exe" --windowed 640x360 --from 12 >"$work/vort.out" 2>&1 &
pid=$!
if wait_for_final_window $pid >/dev/null && sleep 8 && id=$(wait_for_final_window $pid); then
  shot_brighter_than "$id" "$windows/wine-show.png" "vort.exe window" 8
  xdotool windowfocus --sync "$id" key Escape
else
  failed "no window of vort.exe --windowed ($(tail -3 "$work/vort.out"))"
fi
wait_exit $pid 30
[ "$exit_status" = 0 ] || failed "vort.exe --windowed: status $exit_status ($(tail -3 "$work/vort.out"))"

# A missing picture in vort.exe: the message on standard error, then Windows' own box over the
# screen (kept as wine-box.png), and status 1 once Return answers it. The box is the window named
# "VORT" that is neither the start's probe window nor the show's.
mv "$tree/data/flare.jpg" "$work/flare.jpg"
wine "$tree/vort.exe" --windowed 320x180 >"$work/box.out" 2>&1 &
pid=$!
box=""
for _ in $(seq 1 240); do
  kill -0 $pid 2>/dev/null || break
  if grep -qF 'data\flare.jpg' "$work/box.out"; then
    for id in $(xdotool search --onlyvisible --name '^VORT$' 2>/dev/null); do
      case $(window_size "$id") in 320x180 | 16x16) ;; *) box=$id ;; esac
    done
    [ -n "$box" ] && break
  fi
  sleep 0.5
done
if [ -n "$box" ]; then
  sleep 1
  shot_brighter_than "$box" "$windows/wine-box.png" "vort.exe box" 64
  xdotool windowfocus --sync "$box" key Return
else
  failed "no box for the missing data\flare.jpg ($(tail -3 "$work/box.out"))"
fi
wait_exit $pid 30
[ "$exit_status" = 1 ] && grep -qF "VORT: error opening file: " "$work/box.out" ||
  failed "vort.exe with a missing picture: status $exit_status ($(tail -3 "$work/box.out"))"
mv "$work/flare.jpg" "$tree/data/flare.jpg"

# A stop request from outside: Wine's taskkill (without /f) asks the program's windows to close, as
# Windows' does, and the show ends as when its window is closed, with status 0. (Wine gives a
# windowed program started without a console no way to receive Ctrl-C.)
wine "$tree/vort.exe" --windowed 320x180 --from 12 >"$work/taskkill.out" 2>&1 &
pid=$!
if wait_for_final_window $pid >/dev/null; then
  sleep 2
  run_exe taskkill /im vort.exe >/dev/null 2>&1
  wait_exit $pid 30
  [ "$exit_status" = 0 ] || failed "vort.exe after taskkill: status $exit_status ($(tail -3 "$work/taskkill.out"))"
else
  failed "no window of vort.exe to close with taskkill"
  wait_exit $pid 1
fi

# The launcher, opened as a double-click opens it (start, through the shell): vort.exe --gentle and
# its dialog, closed again with taskkill.
wine start "VORT (reduced flashing).cmd" >/dev/null 2>&1
launched=""
for _ in $(seq 1 120); do
  launched=$(pgrep -af 'vort\.exe --gentle$' | head -1)
  [ -n "$launched" ] && [ -n "$(xdotool search --onlyvisible --name '^VORT$' 2>/dev/null)" ] && break
  sleep 0.5
done
if [ -n "$launched" ]; then
  echo "launcher: ${launched#* }"
  run_exe taskkill /im vort.exe >/dev/null 2>&1
  for _ in $(seq 1 60); do pgrep -f 'vort\.exe --gentle$' >/dev/null || break; sleep 0.5; done
  pgrep -f 'vort\.exe --gentle$' >/dev/null && failed "the gentle vort.exe stayed after taskkill"
else
  failed "the launcher started no vort.exe --gentle with a window"
fi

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
  window_png "$id" "$windows/wine-dialog.png" || failed "no screenshot of the setup dialog"
  echo "setup dialog: $(window_size "$id")"
  xdotool windowfocus --sync "$id" key --delay 200 Tab Tab Tab Tab Tab space
else
  failed "no setup dialog"
fi
wait_exit $pid 30
[ "$exit_status" = 0 ] || failed "vort.exe Exit: status $exit_status ($(tail -3 "$work/dialog.out"))"

[ $fail = 0 ] && echo "ok: vort.exe and vort-capture.exe under Wine"
exit $fail
