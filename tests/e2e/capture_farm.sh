#!/usr/bin/env bash
# A recording in segments: scripts/record-farm.sh -j 2 writes the very file one exact run writes,
# and the join refuses a plan whose segments do not fit it (one missing, one cut short, one
# damaged, one drawn with other options or by another build) with a message naming the segment,
# writing no final file. The farm on a real Slurm cluster is checked by capture_slurm.sh.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"
export PATH=$build:$PATH

# About two patterns at 320x180, at 10 frames a second to keep the test short.
opts=(--mode 320x180 --fps 10 --from 2 --to 4)
"$root/scripts/record-farm.sh" -j 2 --segments 4 "${opts[@]}" --out "$work/farm.mp4" 2>"$work/farm.err" ||
  { echo "FAIL: record-farm.sh -j 2"; cat "$work/farm.err"; fail=1; }
"$build/vort-capture" "${opts[@]}" --exact --out "$work/one.mp4" 2>/dev/null || { echo "FAIL: the single run"; fail=1; }
cmp -s "$work/farm.mp4" "$work/one.mp4" || { echo "FAIL: the farm's file differs from a single run's"; fail=1; }
[ -e "$work/farm.mp4.parts" ] && { echo "FAIL: the farm left its parts folder"; fail=1; }
grep -q "4 of 4 segments finished" "$work/farm.err" || { echo "FAIL: no progress in segments"; cat "$work/farm.err"; fail=1; }

# Three segments of a small recording, drawn one by one, to spoil in turn.
small=(--mode 160x90 --fps 10 --from 2 --to 3 --out "$work/v.mp4")
parts=$work/v.mp4.parts
mapfile -t spans < <("$build/vort-capture" "${small[@]}" --list-segments 3 2>/dev/null)
[ ${#spans[@]} = 3 ] || { echo "FAIL: --list-segments 3 gave ${#spans[@]} segments"; exit 1; }
for span in "${spans[@]}"; do
  "$build/vort-capture" "${small[@]}" --segment "$span" 2>/dev/null || { echo "FAIL: --segment $span"; exit 1; }
done
cp -a "$parts" "$work/good"
second=$(printf "segment_%06d-%06d" ${spans[1]/-/ })

# refuse WHAT PATTERN: the join fails, names the segment and the fault, and writes nothing.
refuse() {
  local what=$1 pattern=$2
  if "$build/vort-capture" "${small[@]}" --join 2>"$work/join.err"; then
    echo "FAIL: the join took $what"; fail=1
  elif ! grep -q -- "$pattern" "$work/join.err"; then
    echo "FAIL: $what: the message does not say $pattern:"; cat "$work/join.err"; fail=1
  fi
  [ -e "$work/v.mp4" ] && { echo "FAIL: $what: a final file was written"; fail=1; }
  ls -a "$work" | grep -q '^\.v\.mp4' && { echo "FAIL: $what: temporary files were left"; fail=1; }
  rm -rf "$parts"
  cp -a "$work/good" "$parts"
}

rm "$parts/$second.txt"
refuse "a missing segment" "$second is missing"
truncate -s 1000 "$parts/$second.mkv"
refuse "a truncated segment" "$second is missing a file or truncated"
size=$(stat -c %s "$parts/$second.mkv")
head -c 2000 "$parts/$second.mkv" >"$work/spoilt"
head -c $((size - 2000)) /dev/zero >>"$work/spoilt"
mv "$work/spoilt" "$parts/$second.mkv"
refuse "a damaged segment" "$second is damaged"
sed -i 's/^build .*/build 0123456789abcdef/' "$parts/$second.txt"
refuse "a segment of another build" "$second was drawn by another build"
first_span=${spans[0]}
rm "$parts"/segment_000000-*
"$build/vort-capture" --mode 160x90 --fps 10 --from 2 --to 3 --reference --out "$work/v.mp4" --segment "$first_span" \
  2>/dev/null || { echo "FAIL: a segment on the reference path"; fail=1; }
refuse "a segment drawn with other options" "was drawn with other options"
rm -rf "$parts"
refuse "no segments at all" "no segments"
"$build/vort-capture" "${small[@]}" --join 2>/dev/null || { echo "FAIL: the join of whole segments"; fail=1; }
[ -s "$work/v.mp4" ] || { echo "FAIL: the join wrote nothing"; fail=1; }

[ $fail = 0 ] && echo "ok: the farm writes a single run's file; the join refuses segments that do not fit"
exit $fail
