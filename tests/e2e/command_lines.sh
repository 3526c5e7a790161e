#!/usr/bin/env bash
# The command lines a new user types, each with the status, the words on standard error or output
# and the files it must leave: vort-capture's default folder, lone --from or --to, --bench alone,
# the reasons given for refused values, positions past the end of the music, vort with no display.
# Then the signals, sent for real: SIGINT and SIGTERM in the setup dialog, SIGINT while PNGs are
# written, under --bench and (to the whole process group, as a terminal's Ctrl-C) during a video.
set -u
source "$(dirname "$0")/lib.sh"
start_on_display "$@"
small=(--mode 64x48 --preroll 0)

# run NAME STATUS TEXT PROGRAM ARGS...: runs PROGRAM (with no display for vort-capture) in a fresh
# folder $work/NAME, which is its working folder, and checks the status and that TEXT appears in
# what it printed (standard error and output together, in $work/NAME.out).
run() {
  local name=$1 want=$2 text=$3 program=$4
  shift 4
  mkdir "$work/$name"
  local status=0
  (cd "$work/$name" && "$program" "$@") >"$work/$name.out" 2>&1 || status=$?
  if [ "$status" != "$want" ] || ! grep -qF -- "$text" "$work/$name.out"; then
    echo "FAIL $name: status $status (want $want), wanted \"$text\" in:"; cat "$work/$name.out"; fail=1
  else
    echo "ok $name"
  fi
}

# files NAME COUNT PATTERN: NAME's folder holds COUNT files matching PATTERN (a find -path pattern).
files() {
  local n
  n=$(cd "$work/$1" && find . -path "$3" -type f | wc -l)
  [ "$n" = "$2" ] || { echo "FAIL $1: $n files like $3, want $2:"; (cd "$work/$1" && find .); fail=1; }
}

# absent NAME TEXT: TEXT does not appear in what NAME printed.
absent() {
  if grep -qF -- "$2" "$work/$1.out"; then echo "FAIL $1: printed \"$2\""; cat "$work/$1.out"; fail=1; fi
}

capture() { env -u DISPLAY -u WAYLAND_DISPLAY "$build/vort-capture" "$@"; }
nodisplay_vort() { env -u DISPLAY -u WAYLAND_DISPLAY "$build/vort" "$@"; }

# --- vort-capture: where pictures go, and what it says ---
run at 0 "1 frame drawn" capture --at 12.25 "${small[@]}"
grep -qF "1 written to $work/at/vort-frames" "$work/at.out" || { echo "FAIL at: no word of the folder"; fail=1; }
files at 1 "./vort-frames/at_12.2500.png"
# 0.05 patterns at 30 frames per second: 9 frames.
run to_alone 0 "9 written to $work/to_alone/vort-frames" capture --to 0.05 "${small[@]}"
files to_alone 9 "./vort-frames/frame_*.png"
run from_alone 0 "written to $work/from_alone/vort-frames" capture --from 36.97 "${small[@]}"
files from_alone 1 "./vort-frames/frame_000000.png"
run out_folder 0 "2 written to $work/out_folder/pics" capture --at 1,2 --out pics "${small[@]}"
files out_folder 2 "./pics/at_*.png"

# --bench measures only: no folder, no file, and the preroll before 12 is no section of its own.
run bench 0 "section 12-12.05:" capture --bench --from 12 --to 12.05 --mode 64x48
absent bench "section 0-12"
absent bench "section 12-20.5"
# Each section is named by the part of it the run drew.
run bench_parts 0 "section 11.95-12: " capture --bench --from 11.95 --to 12.05 --mode 64x48 --fps 10
grep -Eq "^section 12-12.05: [0-9]+ frames?, " "$work/bench_parts.out" ||
  { echo "FAIL bench_parts: sections not named by what was drawn:"; cat "$work/bench_parts.out"; fail=1; }
grep -q "^frames: 9$" "$work/bench.out" || { echo "FAIL bench: preroll frames counted"; cat "$work/bench.out"; fail=1; }
files bench 0 "*"
run bench_out 2 "--bench measures drawing alone and writes nothing; leave out --out" \
  capture --bench --out x.mp4 --mode 64x48
files bench_out 0 "*"
run spectrum 0 "12.0" capture --spectrum --at 12 "${small[@]}"
files spectrum 0 "*"

# Refused values say what is allowed; nothing is made.
run mode 2 "--mode needs WxH with sides from 16 to 65536, not 100" capture --mode 100
run aspect 2 "--aspect is 4:3, 16:10 or 16:9, not 5:4" capture --aspect 5:4
run crf 2 "--crf is a whole number from 0 (lossless) to 51, not 60" capture --crf 60 --out a.mp4
run missing 2 "missing value for --at" capture --at
run range 2 "--from and --to need 0 <= A < B" capture --from 5 --to 4
run past_end 2 "--at 50 is outside the music, which ends at 37.000 patterns" capture --at 50 "${small[@]}"
files past_end 0 "*"
run from_past_end 2 "--from 40 is outside the music, which ends at 37.000 patterns" capture --from 40 "${small[@]}"
run out_avi 2 "--out foo.avi: videos are written as .mp4 or .mkv and pictures into a folder" \
  capture --out foo.avi "${small[@]}"
files out_avi 0 "*"
touch "$work/plain"
run no_folder 2 "cannot create the folder $work/plain/pics: Not a directory" \
  capture --at 1 --out "$work/plain/pics" "${small[@]}"
# A folder that cannot be written is refused with the system's reason before the engine starts
# (nothing is loaded or drawn, so no word of the data folder even from a tree without one), and a
# file-system error points at nothing on the command line. Root writes anywhere, so the capture
# then runs as nobody.
as_user() { if [ "$(id -u)" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi; }
mkdir -p "$work/locked/pics" && chmod 755 "$work" "$work/locked" && chmod 555 "$work/locked/pics"
mkdir "$work/locked/tree" && cp "$build/vort-capture" "$work/locked/tree/"
for row in "pics:cannot write into the folder $work/locked/pics: Permission denied" \
           "new:cannot create the folder $work/locked/pics/new: Permission denied"; do
  name=locked_${row%%:*}
  out=$work/locked/pics; [ "${row%%:*}" = new ] && out=$work/locked/pics/new
  run "$name" 2 "vort-capture: ${row#*:}" as_user env -u DISPLAY "$work/locked/tree/vort-capture" --at 13.5 --out "$out" "${small[@]}"
  absent "$name" "Try 'vort-capture --help'"
  absent "$name" "data folder"
done

# An engine error is vort-capture's own, with its name in front.
mkdir "$work/tree" && cp "$build/vort-capture" "$work/tree/"
run bare 1 "vort-capture: cannot find the show's data folder; looked in $work/tree/data and $work/share/vort/data" \
  env -u DISPLAY "$work/tree/vort-capture" --at 0 "${small[@]}"
absent bare "VORT error"

# A refused command line is the reason and one line pointing at --help, not the usage.
for program in vort vort-capture; do
  for refused in "--bogus" "--fps" "--from 99"; do
    name=refused_${program}_${refused//[- ]/}
    run "$name" 2 "$program: " env -u DISPLAY -u WAYLAND_DISPLAY "$build/$program" $refused
    if [ "$(grep -c '' "$work/$name.out")" != 2 ] || [ "$(sed -n 2p "$work/$name.out")" != "Try '$program --help' for the options." ]; then
      echo "FAIL $name: not the reason and the --help line:"; cat "$work/$name.out"; fail=1
    fi
  done
done

# --- vort: no display, and positions past the end ---
run windowed_nodisplay 1 "vort: no display to show the preview window on (is DISPLAY set?). To render the show without one, use vort-capture." \
  nodisplay_vort --windowed 320x240
absent windowed_nodisplay "XDG_RUNTIME_DIR"
absent windowed_nodisplay "flashing lights"
# A display that is named but cannot be reached is named as such; no display server listens on 7199.
run unreachable_display 1 "vort: cannot open the display :7199 to show the setup dialog on. To render the show without one, use vort-capture." \
  env DISPLAY=:7199 "$build/vort"
absent unreachable_display "flashing lights"
run loop_nodisplay 1 "use vort-capture" nodisplay_vort --from 12 --loop 12:12.5
run vort_from 2 "vort: --from 40 is outside the music, which ends at 37.000 patterns" "$build/vort" --from 40
run vort_loop 2 "vort: --loop 12:50 is outside the music, which ends at 37.000 patterns" \
  "$build/vort" --windowed 320x240 --loop 12:50
run vort_loop_start 2 "--loop 38:39 is outside the music" "$build/vort" --loop 38:39

# --- signals ---
# Each program below runs as a job of its own process group, as a terminal starts it (a background
# job of a script would otherwise ignore SIGINT), and the signal goes to the whole group.
set -m

# The setup dialog ends on SIGINT and SIGTERM with 128 + the signal, and so does the show on
# SIGTERM, SIGINT (Ctrl-C) and SIGHUP (sent while it loads, it ends once the loading is done), not
# with the 0 of a closed window. SIGHUP goes to vort alone, as a closing terminal sends it to its
# session's leader; the others to the whole group.
for row in "dialog INT group" "dialog TERM group" "show TERM group" "show INT group" "show HUP vort"; do
  read -r what sig whom <<<"$row"
  if [ "$what" = dialog ]; then
    "$build/vort" 2>"$work/${what}_$sig.err" &
    pid=$!
    wait_for_dialog "$pid" >/dev/null
  else
    "$build/vort" --windowed 320x180 2>"$work/${what}_$sig.err" &
    pid=$!
    wait_for_final_window "$pid" >/dev/null
  fi
  if [ $? = 0 ]; then
    target=$pid; [ "$whom" = group ] && target=-$pid
    kill -s "$sig" -- "$target"
    wait_exit "$pid" 120
    want=$((128 + $(kill -l "$sig")))
    if [ "$exit_status" = "$want" ]; then echo "ok $what SIG$sig: status $want"
    else echo "FAIL $what SIG$sig: status $exit_status, want $want"; cat "$work/${what}_$sig.err"; fail=1; fi
  else
    echo "FAIL $what SIG$sig: no window"; kill -9 "$pid" 2>/dev/null; fail=1
  fi
done

# waits up to 60 s for PATTERN (a shell glob) to match a file, or for process $1 to end
wait_for_file() {
  local pid=$1 pattern=$2
  for _ in $(seq 1 600); do
    compgen -G "$pattern" >/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# waits up to 60 s for TEXT to show in file $2, or for process $1 to end
wait_for_text() {
  local pid=$1 file=$2 text=$3
  for _ in $(seq 1 600); do
    grep -qF -- "$text" "$file" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# PNGs: a run that takes more than a minute says how long once its first frames (at least ten,
# over five seconds) show the pace, with the options that shorten it; SIGINT then stops at once,
# and every frame it counts is on disk.
mkdir "$work/pngs"
env -u DISPLAY -u WAYLAND_DISPLAY "$build/vort-capture" --from 0 --to 37 "${small[@]}" --out "$work/pngs/out" \
  2>"$work/pngs.err" &
pid=$!
if wait_for_text "$pid" "$work/pngs.err" " frames take about "; then
  if grep -Eq "^vort-capture: [0-9]+ frames take about [0-9hmin s]+ \(judged by the first ([1-9][0-9]+) and what each part of the show costs to draw\); for a shorter run, a lower --fps, a smaller --mode, a shorter stretch with --from/--to or a shorter --preroll$" "$work/pngs.err"; then
    echo "ok PNGs estimate: $(grep ' frames take about ' "$work/pngs.err")"
  else
    echo "FAIL PNGs estimate:"; cat "$work/pngs.err"; fail=1
  fi
  kill -INT -- "-$pid"
  wait_exit "$pid" 10
  written=$(find "$work/pngs/out" -name 'frame_*.png' | wc -l)
  if [ "$exit_status" = 130 ] && grep -qF "interrupted; $written frames written to $work/pngs/out are kept" "$work/pngs.err" &&
     [ "$written" -lt 6000 ]; then
    echo "ok PNGs SIGINT: $written frames kept"
  else
    echo "FAIL PNGs SIGINT: status $exit_status, $written files:"; cat "$work/pngs.err"; fail=1
  fi
else
  echo "FAIL PNGs SIGINT: no estimate of a long run"; cat "$work/pngs.err"; kill -9 "$pid" 2>/dev/null; fail=1
fi

# A run under a minute says nothing of its length; with --stats it ends with the frame statistics
# and, once an estimate was made (after five seconds of frames), how near it came.
run short_stats 0 "stats: " capture --from 12 --to 13 --fps 60 "${small[@]}" --out short --stats
absent short_stats " frames take about "
# (How long the frames took decides which; a second either side of the five is left alone.)
took=$(sed -n 's/.* drawn in \([0-9.]*\) s .*/\1/p' "$work/short_stats.out")
if [ -z "$took" ]; then
  echo "FAIL short_stats: no summary:"; cat "$work/short_stats.out"; fail=1
elif awk -v t="$took" 'BEGIN { exit !(t >= 6) }'; then
  grep -Eq "^vort-capture: estimated [0-9.]+ s after [0-9]+ frames in [0-9.]+ s, took [0-9.]+ s$" "$work/short_stats.out" ||
    { echo "FAIL short_stats: no word of the estimate:"; cat "$work/short_stats.out"; fail=1; }
elif awk -v t="$took" 'BEGIN { exit !(t < 4.5) }'; then
  absent short_stats "estimated"
fi

# --bench: SIGINT ends it with 130, saying after how many frames, and prints no figures.
env -u DISPLAY -u WAYLAND_DISPLAY "$build/vort-capture" --bench --mode 320x240 >"$work/bench_int.out" \
  2>"$work/bench_int.err" &
pid=$!
sleep 8
kill -INT -- "-$pid"
wait_exit "$pid" 10
if [ "$exit_status" = 130 ] && grep -q "^vort-capture: interrupted; after [0-9]* of [0-9]* frames$" "$work/bench_int.err" &&
   ! grep -q "fps:" "$work/bench_int.out"; then
  echo "ok bench SIGINT: $(cat "$work/bench_int.err")"
else
  echo "FAIL bench SIGINT: status $exit_status"; cat "$work/bench_int.err" "$work/bench_int.out"; fail=1
fi

# A video: only vort-capture speaks (ffmpeg runs in a group of its own), no file is left behind.
mkdir "$work/video"
env -u DISPLAY -u WAYLAND_DISPLAY "$build/vort-capture" --mode 64x48 --from 0 --to 37 \
  --out "$work/video/show.mp4" 2>"$work/video.err" &
pid=$!
sleep 10
kill -INT -- "-$pid"
wait_exit "$pid" 10
if [ "$exit_status" = 130 ] && grep -qF "vort-capture: interrupted; nothing was written to $work/video/show.mp4" "$work/video.err" &&
   ! grep -qv "^vort-capture: " "$work/video.err" && [ -z "$(ls -A "$work/video")" ]; then
  echo "ok video SIGINT"
else
  echo "FAIL video SIGINT: status $exit_status; said:"; cat "$work/video.err"; ls -A "$work/video"; fail=1
fi
exit $fail
