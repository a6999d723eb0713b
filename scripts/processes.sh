# Process helpers shared by the run scripts (sourced, not run).

# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds
# (returns 0) or SECONDS have passed (returns 1).
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then return 1; fi
    sleep 0.1
  done
}

# stop_processes PID...: asks each child process to end (SIGTERM), in the order given, gives
# it 10 seconds, then kills it, and reaps it. Pids that have ended already are skipped.
stop_processes() {
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    kill -TERM "$pid" 2>/dev/null || continue
    wait_until 10 has_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

# has_ended PID: true when process PID is gone.
has_ended() {
  ! kill -0 "$1" 2>/dev/null
}

# is_listening_as PID PORT: true when process PID listens on TCP port PORT.
is_listening_as() {
  ss -ltnpH "sport = :$2" 2>/dev/null | grep -q "pid=$1,"
}

# is_port_free PORT: true when nothing listens on TCP port PORT.
is_port_free() {
  [ -z "$(ss -ltnH "sport = :$1" 2>/dev/null)" ]
}

# free_port [EXCEPT [EXCEPT2]]: prints a TCP port above 20000 on which nothing listens (never an EXCEPT).
free_port() {
  local port tries
  for tries in $(seq 1 200); do
    port=$((20000 + RANDOM % 40000))
    if [ "$port" != "${1:-}" ] && [ "$port" != "${2:-}" ] && is_port_free "$port"; then
      echo "$port"
      return 0
    fi
  done
  return 1
}
