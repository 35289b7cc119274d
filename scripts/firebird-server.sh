#!/usr/bin/env bash
# A private Firebird server for one test run, listening on 127.0.0.1 only.
#   scripts/firebird-server.sh setup DIR   new server files in the empty folder DIR: its own
#                                          configuration, security database with a random
#                                          SYSDBA password, a data folder, and DIR/connection.ini
#                                          (mode 600) for the tests; then start
#   scripts/firebird-server.sh start DIR   start the server set up in DIR, wait until it answers
#   scripts/firebird-server.sh stop DIR    stop it (waits until it is gone)
# The system's Firebird configuration, security database and service stay untouched.
# The password is never printed and never passed on a command line or in the environment.
set -euo pipefail
set +x

action="${1:-}"
dir="${2:-}"
if [ -z "$action" ] || [ -z "$dir" ]; then
  echo "usage: $0 setup|start|stop DIR" >&2
  exit 2
fi
dir="$(cd "$dir" && pwd)"
system_root=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/firebird/3.0
[ -d "$system_root" ] || system_root=$(dirname "$(readlink -f /usr/lib/*/firebird/3.0/firebird.msg | head -n1)")

# Root runs the server as the firebird user, like the packaged service; anyone else as himself.
server_user=()
if [ "$(id -u)" -eq 0 ] && id firebird >/dev/null 2>&1; then
  server_user=(setpriv --reuid=firebird --regid=firebird --init-groups --)
fi

# Firebird tools and the server see this run's configuration, not the system's.
private_env=(env FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/lock" LANG=C)

answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# One start or stop at a time: a caller that cannot wait for the command (a Windows test
# under Wine, which gets no end of a Unix program) may start while a stop still runs.
serialise() {
  exec 9>>"$dir/control.lock"
  flock 9
}

free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 20000))
    answers "$port" || { echo "$port"; return 0; }
  done
  echo "no free port found" >&2
  return 1
}

setup() {
  if [ -n "$(ls -A "$dir")" ]; then
    echo "$dir is not empty" >&2
    exit 1
  fi
  [ -x /usr/sbin/firebird ] || { echo "firebird3.0-server is not installed" >&2; exit 1; }
  local port password
  port=$(free_port)
  mkdir -m 0755 "$dir/root" "$dir/lock" "$dir/data"
  # The server's own root: the system's files, except the configuration.
  for entry in "$system_root"/*; do
    case "$(basename "$entry")" in
      firebird.conf | databases.conf) ;;
      *) ln -s "$entry" "$dir/root/$(basename "$entry")" ;;
    esac
  done
  cp /etc/firebird/3.0/firebird.conf "$dir/root/firebird.conf"
  cat >>"$dir/root/firebird.conf" <<EOF

# This run's server: loopback only, its own port and security database.
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $port
SecurityDatabase = $dir/security3.fdb
EOF
  printf 'security.db = %s/security3.fdb\n' "$dir" >"$dir/root/databases.conf"

  # A fresh security database, the way the Debian package makes the system's one.
  # Embedded, with this run's configuration: the user goes into this security database.
  "${private_env[@]}" isql-fb -q <<<"create database '$dir/security3.fdb';" >/dev/null
  "${private_env[@]}" isql-fb -q -user SYSDBA -i /usr/share/firebird/3.0/security.sql \
    "$dir/security3.fdb" >/dev/null
  password=$(head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" |
    "${private_env[@]}" isql-fb -q -user SYSDBA "$dir/security3.fdb" >/dev/null

  # The tests' connection settings: readable by the owner alone.
  (
    umask 077
    printf '[firebird]\nHost=127.0.0.1\nPort=%s\nDatabase=%s/data/talupex.fdb\nUser=SYSDBA\nPassword=%s\n' \
      "$port" "$dir" "$password" >"$dir/connection.ini"
  )
  unset password
  echo "$port" >"$dir/port"
  if [ "$(id -u)" -eq 0 ] && id firebird >/dev/null 2>&1; then
    chown -R firebird:firebird "$dir/root" "$dir/lock" "$dir/data" "$dir/security3.fdb"
    chown -h firebird:firebird "$dir/root"/*
    # The server user may pass through DIR, but not read connection.ini.
    chgrp firebird "$dir"
    chmod 0750 "$dir"
  fi
  chmod 0770 "$dir/data"
}

start() {
  local port pid
  serialise
  port=$(cat "$dir/port")
  if [ -f "$dir/server.pid" ] && kill -0 "$(cat "$dir/server.pid")" 2>/dev/null; then
    return 0
  fi
  # Without the lock's descriptor: the server would hold the lock as long as it runs.
  (cd "$dir" && exec "${server_user[@]}" "${private_env[@]}" /usr/sbin/firebird) \
    >>"$dir/server.log" 2>&1 </dev/null 9>&- &
  pid=$!
  echo "$pid" >"$dir/server.pid"
  for _ in $(seq 1 100); do
    if answers "$port"; then
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  echo "the Firebird server did not start; its output:" >&2
  cat "$dir/server.log" >&2
  exit 1
}

stop() {
  serialise
  [ -f "$dir/server.pid" ] || return 0
  local pid
  pid=$(cat "$dir/server.pid")
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  rm -f "$dir/server.pid"
}

case "$action" in
  setup) setup; start ;;
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 setup|start|stop DIR" >&2; exit 2 ;;
esac
