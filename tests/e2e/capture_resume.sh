#!/usr/bin/env bash
# An interrupted recording goes on with --resume: stopped by SIGTERM part way, then resumed with
# the same command, a folder of PNG files holds the bytes of an uninterrupted recording (a picture
# cut short by the stop is drawn again) and a video decodes to the same frames (it is kept in
# segments until the end). A fresh recording refuses to mix with an earlier one's segments.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"
opts=(--mode 160x90 --fps 10 --exact --from 2 --to 5)

# Starts vort-capture with the arguments given, sends SIGTERM once $1 files match the glob $2,
# and checks it ended by that signal.
stop_part_way() {
  local count=$1 glob=$2
  shift 2
  "$build/vort-capture" "$@" 2>"$work/stop.err" &
  local pid=$! n=0
  for _ in $(seq 1 600); do
    n=$(compgen -G "$glob" | wc -l)
    [ "$n" -ge "$count" ] && break
    sleep 0.1
  done
  kill -TERM $pid
  wait $pid
  local status=$?
  [ $status = 143 ] || { echo "FAIL: status $status after SIGTERM, expected 143"; cat "$work/stop.err"; fail=1; }
}

frames() { ffmpeg -v error -i "$1" -map 0:v:0 -f framemd5 - | grep -v '^#' | awk '{ print $NF }'; }

# A folder of pictures.
"$build/vort-capture" "${opts[@]}" --out "$work/whole" 2>/dev/null || { echo "FAIL: the uninterrupted run"; exit 1; }
stop_part_way 20 "$work/part/*.png" "${opts[@]}" --out "$work/part"
kept=$(ls "$work/part" | wc -l)
[ "$kept" -lt 90 ] || { echo "FAIL: the stop came too late to test ($kept pictures)"; fail=1; }
# The last picture cut short, as a crash in the middle of writing it would leave it.
last=$(ls "$work/part" | tail -n 1)
head -c 300 "$work/whole/$last" >"$work/part/$last"
"$build/vort-capture" "${opts[@]}" --resume --out "$work/part" 2>"$work/resume.err" || { echo "FAIL: --resume"; fail=1; }
grep -q "kept from before" "$work/resume.err" || { echo "FAIL: no word of the frames kept"; cat "$work/resume.err"; fail=1; }
diff -r "$work/whole" "$work/part" >/dev/null || { echo "FAIL: the resumed folder differs from the uninterrupted one"; fail=1; }

# A video.
"$build/vort-capture" "${opts[@]}" --out "$work/whole.mp4" 2>/dev/null || { echo "FAIL: the uninterrupted video"; exit 1; }
stop_part_way 2 "$work/part.mp4.parts/*.txt" "${opts[@]}" --out "$work/part.mp4"
[ -e "$work/part.mp4" ] && { echo "FAIL: an interrupted video left its final file"; fail=1; }
if "$build/vort-capture" "${opts[@]}" --out "$work/part.mp4" 2>"$work/fresh.err"; then
  echo "FAIL: a fresh recording mixed with an earlier one's segments"; fail=1
fi
grep -q -- "--resume" "$work/fresh.err" || { echo "FAIL: the refusal does not point at --resume"; fail=1; }
"$build/vort-capture" "${opts[@]}" --resume --out "$work/part.mp4" 2>/dev/null || { echo "FAIL: --resume of the video"; fail=1; }
[ "$(frames "$work/part.mp4")" = "$(frames "$work/whole.mp4")" ] && [ -n "$(frames "$work/whole.mp4")" ] ||
  { echo "FAIL: the resumed video's frames differ from the uninterrupted one's"; fail=1; }
[ -e "$work/part.mp4.parts" ] && { echo "FAIL: the parts folder was left after the join"; fail=1; }

[ $fail = 0 ] && echo "ok: resumed recordings equal uninterrupted ones"
exit $fail
