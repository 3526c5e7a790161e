# Shared steps of the end-to-end scripts: an X server when there is none, and finding vort's window.

# Re-runs the calling script under its own virtual X server when no display is present.
ensure_display() {
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
  fi
}

# Prints the id of the visible window titled exactly "VORT" once it has stayed the same for a
# second (the probe window comes and goes first); fails after about 60 seconds, or at once when
# process $1 has ended.
wait_for_final_window() {
  local pid=$1 last="" id
  for _ in $(seq 1 120); do
    kill -0 "$pid" 2>/dev/null || return 1
    id=$(xdotool search --onlyvisible --name '^VORT$' 2>/dev/null | tail -n 1)
    if [ -n "$id" ] && [ "$id" = "$last" ]; then
      echo "$id"
      return 0
    fi
    last=$id
    sleep 0.5
  done
  return 1
}

# Waits up to $2 seconds for child process $1 to end and sets exit_status (124 on timeout).
# Not to be called in a subshell: only the parent shell can collect the child's status.
wait_exit() {
  local pid=$1 limit=$2
  for _ in $(seq 1 $((limit * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      exit_status=$?
      return 0
    fi
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
  exit_status=124
}
