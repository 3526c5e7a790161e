#!/usr/bin/env bash
# The author's own folders. vort-capture with a --data folder holding one replaced slide draws that
# slide and takes every other file from the default tree (a folder holding an identical copy
# changes nothing); a folder that does not exist is refused by both programs with its name and the
# usage; the preview started with a glsl/ folder of the author's reloads an edit saved there and
# names that copy. Usage: author_folders.sh <build dir>
set -u
. "$(dirname "$0")/lib.sh"
start_on_display "$@"
cd "$work"

# Slide 0 (oprod.jpg) leads the conveyor's cards at pattern 17: the card in the top-left quarter.
MOMENT=17.1
mkdir mine same
ffmpeg -nostdin -loglevel error -f lavfi -i color=c=0x00ff00:s=640x480 -frames:v 1 mine/oprod.jpg
cp "$build/data/oprod.jpg" same/
for run in default same mine; do
  folder=()
  [ $run != default ] && folder=(--data "$run")
  env -u DISPLAY "$build/vort-capture" --mode 320x240 --preroll 0.1 --at $MOMENT "${folder[@]}" --out "shots_$run" \
    >/dev/null 2>"$run.err" || { echo "FAIL: vort-capture with $run, status $?"; cat "$run.err"; fail=1; }
  # Nothing is reported but the closing summary: every file the folder lacks comes from the default tree.
  grep -v ' drawn in ' "$run.err" && { echo "FAIL: messages with $run"; fail=1; }
done
shot=at_$(printf '%.4f' $MOMENT).png
cmp -s shots_default/$shot shots_same/$shot || { echo "FAIL: an identical slide changed the picture"; fail=1; }
card=(0 30 160 130)
green_default=$(png_stat shots_default/$shot "${card[@]}" 2)
green_mine=$(png_stat shots_mine/$shot "${card[@]}" 2)
red_default=$(png_stat shots_default/$shot "${card[@]}" 1)
red_mine=$(png_stat shots_mine/$shot "${card[@]}" 1)
check "the green slide greens its card ($green_default before)" "v > $green_default + 6" "$green_mine"
check "the green slide adds no red to its card ($red_default before)" "v <= $red_default" "$red_mine"
cmp -s shots_default/$shot shots_mine/$shot && { echo "FAIL: the replaced slide changed nothing"; fail=1; }

# A folder that does not exist: its name, the line pointing at --help, status 2, nothing drawn.
for program in vort vort-capture; do
  for option in --data --glsl; do
    status=0
    "$build/$program" $option "$work/none" >/dev/null 2>err || status=$?
    if [ $status != 2 ] || [ "$(head -n 1 err)" != "$program: $option $work/none: no such folder" ] ||
        [ "$(sed -n 2p err)" != "Try '$program --help' for the options." ]; then
      echo "FAIL: $program $option with no folder: status $status, said:"; cat err; fail=1
    fi
  done
done

# The preview on a copy of the checkout's glsl/: an edit saved there is read from there.
cp -r "$root/glsl" glsl
"$build/vort" --windowed 320x240 --from 12 --loop 12:12.5 --watch --glsl glsl 2>vort.err & pid=$!
mean_green() {  # mean green of the window
  shoot "$id" 0 0 320 240 "$work/shot.ppm"
  ppm_rows "$work/shot.ppm" | awk '{ for (i = 2; i <= NF; i += 3) { g += $i; n++ } } END { print g / n }'
}
if ! id=$(wait_for_final_window $pid); then
  echo "FAIL: the preview did not open; it said:"; cat vort.err; kill -9 $pid 2>/dev/null; exit 1
fi
reloads() { grep -cxF "vort: reloaded $work/glsl/sharpen.fs" vort.err; }
# The watch starts only once the show has loaded: the unchanged source is saved again until vort
# reports reading it.
for _ in $(seq 1 240); do
  [ "$(reloads)" -ge 1 ] && break
  cp "$root/glsl/sharpen.fs" glsl/sharpen.fs
  sleep 0.5
done
[ "$(reloads)" -ge 1 ] || { echo "FAIL: no reload of $work/glsl/sharpen.fs; vort said:"; cat vort.err; fail=1; }
sleep 2
seen=$(reloads)
before=$(mean_green)
printf 'void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n' >glsl/sharpen.fs
for _ in $(seq 1 40); do
  [ "$(reloads)" -gt "$seen" ] && break
  sleep 0.25
done
[ "$(reloads)" -gt "$seen" ] || { echo "FAIL: the edit was not reloaded; vort said:"; cat vort.err; fail=1; }
# The new program draws from the next frame on; a slow machine may take a few seconds to get there.
for _ in $(seq 1 10); do
  sleep 1
  after=$(mean_green)
  awk -v v="$after" -v b="$before" 'BEGIN { exit !(v > b + 60) }' && break
done
check "the edited filter greens the preview ($before before)" "v > $before + 60" "$after"
xdotool windowfocus --sync "$id" key Escape
wait_exit $pid 20
[ "$exit_status" = 0 ] || { echo "FAIL: the preview ended with status $exit_status"; fail=1; }

[ $fail = 0 ] && echo "ok: an override slide, refused folders, an edit of the author's glsl/ reloaded"
exit $fail
