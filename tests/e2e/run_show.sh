#!/usr/bin/env bash
# scripts/run-show.sh as shipped, in a copy of the checkout's scripts/ with the package installer
# and the build stood in for: the build's percentage reaches the output while the build is still
# running (one line per tenth when the output is not a terminal), and with no display it says so,
# draws the first picture of pattern 13.5 into vort-pics/ and records vort-show.mp4 with picture
# and music beside it; the build's vort-capture stands in shortened to a few frames of 64 x 36.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"

checkout=$work/checkout
mkdir -p "$checkout/scripts" "$work/build"
cp "$root/scripts/run-show.sh" "$root/scripts/build-progress.sh" "$checkout/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$checkout/scripts/install-deps.sh"
# The build: two progress lines, then it waits (up to 30 s) for the test to have seen them.
cat >"$checkout/scripts/build.sh" <<TEXT
#!/bin/sh
echo "[ 12%] Building CXX object a.o"
echo "[ 61%] Building CXX object b.o"
for i in \$(seq 1 300); do [ -e "$work/seen" ] && break; sleep 0.1; done
echo "[100%] Built target vort"
TEXT
cat >"$work/build/vort-capture" <<TEXT
#!/bin/sh
case " \$* " in
  *" --at "*) exec "$build/vort-capture" "\$@" --mode 64x36 ;;
  *) exec "$build/vort-capture" "\$@" --mode 64x36 --from 12 --to 12.05 --fps 30 ;;
esac
TEXT
chmod +x "$checkout"/scripts/*.sh "$work/build/vort-capture"

env -u DISPLAY -u WAYLAND_DISPLAY VORT_BUILD_DIR="$work/build" SDL_AUDIODRIVER=dummy \
  bash "$checkout/scripts/run-show.sh" >"$work/out" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  grep -qx "Building: 61%" "$work/out" && break
  sleep 0.1
done
if grep -qx "Building: 61%" "$work/out" && grep -qx "Building: 12%" "$work/out"; then
  echo "ok: the percentage shows while the build runs"
else
  echo "FAIL: no percentage while the build ran:"; cat "$work/out"; fail=1
fi
touch "$work/seen"
wait $pid
status=$?
[ $status = 0 ] || { echo "FAIL: run-show.sh ended with status $status:"; cat "$work/out"; fail=1; }
grep -q "^No display" "$work/out" || { echo "FAIL: no word of the missing display"; fail=1; }
grep -qF "A first look, the tank in fire and smoke at pattern 13.5: $checkout/vort-pics/at_13.5000.png" "$work/out" ||
  { echo "FAIL: the first picture is not named"; fail=1; }
[ -s "$checkout/vort-pics/at_13.5000.png" ] || { echo "FAIL: no first picture"; fail=1; }
streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$checkout/vort-show.mp4" 2>&1 | sort | tr '\n' ' ')
[ "$streams" = "audio video " ] || { echo "FAIL: vort-show.mp4 has streams: $streams"; fail=1; }
grep -qxF "Done: the show with its music is in $checkout/vort-show.mp4" "$work/out" ||
  { echo "FAIL: no closing word"; fail=1; }
[ $fail = 0 ] && echo "ok: no display: the first picture in seconds, then the recording with picture and music" ||
  cat "$work/out"
exit $fail
