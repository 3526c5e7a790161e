#!/usr/bin/env bash
# Records a video in segments, each drawn exactly by its own vort-capture (a warm-up from the start
# of the show), then joins them into one file that holds the frames of a single run:
#   scripts/record-farm.sh [-j N] [--segments M] [--slurm] [--detach] [--sbatch "OPTIONS"] \
#     <vort-capture options> --out FILE.mp4|FILE.mkv
# Here, N segments at a time (-j, 1 unless given); with --slurm, a Slurm job array of one task per
# segment and a join job after all of them, FILE.parts being a folder every node sees. Run again,
# the same command keeps the segments already finished. Uses the vort-capture on PATH, else the
# checkout's build/vort-capture.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

jobs=1 segments="" slurm=0 detach=0 sbatch_options="" out="" options=()
while [ $# -gt 0 ]; do
  case $1 in
    -j) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    --segments) [ $# -ge 2 ] || usage; segments=$2; shift 2 ;;
    --slurm) slurm=1; shift ;;
    --detach) detach=1; shift ;;
    --sbatch) [ $# -ge 2 ] || usage; sbatch_options=$2; shift 2 ;;
    --out) [ $# -ge 2 ] || usage; out=$2; options+=("$1" "$2"); shift 2 ;;
    --resume|--segment|--join|--list-segments)
      echo "record-farm.sh: $1 is the farm's own business; leave it out" >&2; exit 2 ;;
    -h|--help) usage ;;
    *) options+=("$1"); shift ;;
  esac
done
case $jobs in ''|*[!0-9]*|0) echo "record-farm.sh: -j needs a whole number of at least 1, not $jobs" >&2; exit 2 ;; esac
case $out in
  *.mp4|*.mkv|*.MP4|*.MKV) ;;
  *) echo "record-farm.sh: --out FILE.mp4 or FILE.mkv is needed: the farm records a video" >&2; exit 2 ;;
esac
[ $detach = 0 ] || [ $slurm = 1 ] || { echo "record-farm.sh: --detach belongs to --slurm" >&2; exit 2; }
[ -n "$sbatch_options" ] && [ $slurm = 0 ] && { echo "record-farm.sh: --sbatch belongs to --slurm" >&2; exit 2; }
if [ -z "$segments" ]; then
  if [ $slurm = 1 ]; then segments=8; else segments=$((2 * jobs)); fi
fi

capture=$(command -v vort-capture || true)
[ -n "$capture" ] || capture=$root/build/vort-capture
[ -x "$capture" ] || { echo "record-farm.sh: no vort-capture on PATH nor in $root/build" >&2; exit 1; }
capture=$(cd "$(dirname "$capture")" && pwd)/$(basename "$capture")

mapfile -t spans < <("$capture" "${options[@]}" --list-segments "$segments") || true
[ ${#spans[@]} -gt 0 ] || { echo "record-farm.sh: vort-capture could not plan the recording" >&2; exit 1; }
parts=$(cd "$(dirname "$out")" && pwd)/$(basename "$out").parts
mkdir -p "$parts" || exit 1
total=${#spans[@]}
echo "record-farm.sh: ${total} segments of $out with $capture" >&2

# The farm's own files once the video is written, and the parts folder when nothing else is left.
tidy() {
  rm -f "$parts"/farm-task.sh "$parts"/farm-join.sh "$parts"/task-*.log "$parts"/join.log "$parts"/segment-*.log
  rmdir "$parts" 2>/dev/null
  return 0
}

# Finished segments: those whose record is written (the segment's last file).
finished() { compgen -G "$parts/segment_*.txt" | wc -l; }

# "3 of 8 segments finished, about 4 min left", the time left at the pace so far.
progress() {
  local done=$1 start=$2 now left
  now=$(date +%s)
  if [ "$done" -gt 0 ] && [ "$done" -lt "$total" ]; then
    left=$(( (now - start) * (total - done) / done ))
    printf '%d of %d segments finished, about %d min %02d s left\n' "$done" "$total" $((left / 60)) $((left % 60)) >&2
  else
    printf '%d of %d segments finished\n' "$done" "$total" >&2
  fi
}

run_here() {
  local start pids=() span
  start=$(date +%s)
  trap 'kill "${pids[@]}" 2>/dev/null; echo "record-farm.sh: stopped; the same command goes on from the finished segments" >&2; exit 130' INT TERM
  for span in "${spans[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
      wait -n
      progress "$(finished)" "$start"
    done
    "$capture" "${options[@]}" --segment "$span" 2>>"$parts/segment-$span.log" &
    pids+=($!)
  done
  local failed=0 pid
  for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
  done
  progress "$(finished)" "$start"
  if [ $failed = 1 ]; then
    echo "record-farm.sh: a segment failed (its log is in $parts); the same command goes on from the finished ones" >&2
    exit 1
  fi
  "$capture" "${options[@]}" --join && tidy
}

# A task's script: its segment, tried again if it fails (a node lost is Slurm's to requeue).
write_task() {
  {
    echo '#!/usr/bin/env bash'
    printf 'spans=('; printf '%q ' "${spans[@]}"; echo ')'
    echo 'span=${spans[$SLURM_ARRAY_TASK_ID]}'
    echo 'for attempt in 1 2 3; do'
    printf '  %q ' "$capture" "${options[@]}"; echo '--segment "$span" && exit 0'
    echo '  echo "segment $span: attempt $attempt failed" >&2'
    echo 'done'
    echo 'exit 1'
  } >"$parts/farm-task.sh"
  {
    echo '#!/usr/bin/env bash'
    printf '%q ' "$capture" "${options[@]}"; echo '--join'
  } >"$parts/farm-join.sh"
}

run_slurm() {
  write_task
  local array join start state
  # shellcheck disable=SC2086 # the --sbatch options are words for sbatch
  array=$(sbatch --parsable --requeue --job-name=vort-segments --array=0-$((total - 1)) \
    --output="$parts/task-%a.log" $sbatch_options "$parts/farm-task.sh") || exit 1
  array=${array%%;*}
  # shellcheck disable=SC2086
  join=$(sbatch --parsable --job-name=vort-join --dependency=afterok:"$array" --kill-on-invalid-dep=yes \
    --output="$parts/join.log" $sbatch_options "$parts/farm-join.sh") || exit 1
  join=${join%%;*}
  echo "record-farm.sh: segments job $array, join job $join" >&2
  if [ $detach = 1 ]; then
    echo "$array $join"
    exit 0
  fi
  start=$(date +%s)
  local last=-1 done
  while state=$(squeue -h -j "$join" -o %T 2>/dev/null) && [ -n "$state" ]; do
    done=$(finished)
    [ "$done" != "$last" ] && progress "$done" "$start" && last=$done
    sleep 2
  done
  # The last segments and the join may all end between two looks: the final count is said anyway.
  done=$(finished)
  [ "$done" != "$last" ] && progress "$done" "$start"
  if grep -q "joined into" "$parts/join.log" 2>/dev/null; then
    local retried
    retried=$(cat "$parts"/task-*.log 2>/dev/null | grep -c "attempt .* failed")
    [ "$retried" -gt 0 ] && echo "record-farm.sh: $retried failed attempt$([ "$retried" = 1 ] || echo s) drawn again" >&2
    echo "record-farm.sh: $out written" >&2
    tidy
    exit 0
  fi
  echo "record-farm.sh: the join did not write $out; the logs are in $parts" >&2
  [ -f "$parts/join.log" ] && cat "$parts/join.log" >&2
  exit 1
}

if [ $slurm = 1 ]; then run_slurm; else run_here; fi
