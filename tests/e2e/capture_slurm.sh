#!/usr/bin/env bash
# The render farm on a real Slurm: a one-node cluster of Debian's slurm-wlm and munge, started here
# from a folder of the test's own (key, state, spool, logs and slurm.conf; SLURM_CONF points at it;
# no system service is touched) and stopped at the end whatever happens. record-farm.sh --slurm
# records about two patterns at 320x180 in 4 segments through sbatch and writes the very file one
# exact run writes, also when one segment's task is killed part way (its task draws it again).
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"
for tool in munged slurmctld slurmd sbatch squeue; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed (scripts/install-deps.sh adds it)"; exit 77; }
done
[ "$(id -u)" = 0 ] || { echo "skipped: the test's one-node cluster runs its daemons as root"; exit 77; }

cluster=$work
chmod 755 "$cluster"
stop_cluster() {
  local pidfile
  for pidfile in "$cluster/slurmd.pid" "$cluster/slurmctld.pid" "$cluster/munge/munged.pid"; do
    [ -s "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null
  done
  sleep 1
  for pidfile in "$cluster/slurmd.pid" "$cluster/slurmctld.pid" "$cluster/munge/munged.pid"; do
    [ -s "$pidfile" ] && kill -9 "$(cat "$pidfile")" 2>/dev/null
  done
  rm -rf "$cluster"
}
trap stop_cluster EXIT
trap 'exit 1' INT TERM

mkdir -p "$cluster/munge" "$cluster/state" "$cluster/spool" "$cluster/log" "$cluster/out"
chmod 711 "$cluster/munge"
head -c 1024 /dev/urandom >"$cluster/munge/munge.key"
chmod 400 "$cluster/munge/munge.key"
munged --key-file="$cluster/munge/munge.key" --socket="$cluster/munge/socket" \
  --pid-file="$cluster/munge/munged.pid" --log-file="$cluster/munge/munged.log" \
  --seed-file="$cluster/munge/munged.seed" || { echo "FAIL: munged did not start"; exit 1; }

node=$(hostname -s)
port=$((20000 + RANDOM % 20000))
export SLURM_CONF=$cluster/slurm.conf
cat >"$SLURM_CONF" <<CONF
ClusterName=vorttest
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
AuthType=auth/munge
AuthInfo=socket=$cluster/munge/socket
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$cluster/state
SlurmdSpoolDir=$cluster/spool
SlurmctldPidFile=$cluster/slurmctld.pid
SlurmdPidFile=$cluster/slurmd.pid
SlurmctldLogFile=$cluster/log/slurmctld.log
SlurmdLogFile=$cluster/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
SwitchType=switch/none
JobRequeue=1
ReturnToService=2
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
NodeName=$node NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=farm Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
slurmctld -i || { echo "FAIL: slurmctld did not start"; cat "$cluster/log/slurmctld.log"; exit 1; }
slurmd || { echo "FAIL: slurmd did not start"; cat "$cluster/log/slurmd.log"; exit 1; }
for _ in $(seq 1 60); do
  [ "$(sinfo -h -o %T 2>/dev/null)" = idle ] && break
  sleep 0.5
done
[ "$(sinfo -h -o %T 2>/dev/null)" = idle ] || { echo "FAIL: the node never came up"; tail "$cluster/log/"*; exit 1; }

out=$cluster/out
export PATH=$build:$PATH
opts=(--mode 320x180 --fps 10 --from 2 --to 4)
"$build/vort-capture" "${opts[@]}" --exact --out "$out/one.mp4" 2>/dev/null || { echo "FAIL: the single run"; exit 1; }

"$root/scripts/record-farm.sh" --slurm --segments 4 "${opts[@]}" --out "$out/farm.mp4" 2>"$out/farm.err" ||
  { echo "FAIL: record-farm.sh --slurm"; cat "$out/farm.err"; fail=1; }
cmp -s "$out/farm.mp4" "$out/one.mp4" || { echo "FAIL: the farm's file differs from a single run's"; fail=1; }
grep -q "4 of 4 segments finished" "$out/farm.err" || { echo "FAIL: no progress in segments"; cat "$out/farm.err"; fail=1; }

# One task's vort-capture killed part way: the farm still finishes with the same file.
"$root/scripts/record-farm.sh" --slurm --segments 4 "${opts[@]}" --out "$out/killed.mp4" 2>"$out/killed.err" &
farm=$!
victim=""
for _ in $(seq 1 300); do
  victim=$(pgrep -f -- "--out $out/killed.mp4 --segment" | head -n 1)
  [ -n "$victim" ] && break
  sleep 0.1
done
if [ -n "$victim" ]; then
  sleep 1
  kill -9 "$victim"
else
  echo "FAIL: no segment task was seen running"; fail=1
fi
wait $farm || { echo "FAIL: the farm with a killed task"; cat "$out/killed.err"; fail=1; }
cmp -s "$out/killed.mp4" "$out/one.mp4" || { echo "FAIL: the farm with a killed task wrote another file"; fail=1; }
grep -q "1 failed attempt drawn again" "$out/killed.err" || { echo "FAIL: the killed task was not drawn again"; cat "$out/killed.err"; fail=1; }

[ $fail = 0 ] && echo "ok: the farm on Slurm writes a single run's file, a killed task drawn again"
exit $fail
