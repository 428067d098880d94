#!/usr/bin/env bash
# A throwaway PostgreSQL server for tests and benchmarks: a new cluster in a temporary folder, on a
# free loopback port, run by an unprivileged user when called as root (PostgreSQL refuses to run
# as root), without crash safety of its own (fsync off: only the dev server gets killed in tests).
# STATE is a file that names the server: its folder on the first line, its URI on the second.
#   scripts/with-postgres.sh up STATE      starts one (removing the one STATE names from before)
#   scripts/with-postgres.sh down STATE    stops it and removes its folder and STATE
#   scripts/with-postgres.sh stop STATE    stops it, keeping its data
#   scripts/with-postgres.sh resume STATE  starts it again on its port
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ]; then
  echo "with-postgres: PostgreSQL is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
owner=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  id "$owner" >/dev/null 2>&1 || { echo "with-postgres: no user $owner to run the server" >&2; exit 1; }
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u "$owner" -- "$@"; else "$@"; fi
}

folder_of() { if [ -f "$1" ]; then sed -n 1p "$1"; fi; }

resume() {
  local folder
  folder=$(folder_of "$1")
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/log" -w -t 60 -o "-p $(cat "$folder/port")" \
    start >/dev/null
}

stop() { as_owner "$bin/pg_ctl" -D "$(folder_of "$1")/data" -m fast -w -t 60 stop >/dev/null; }

down() {
  local folder
  folder=$(folder_of "$1")
  if [ -n "$folder" ] && [ -d "$folder" ]; then
    [ -f "$folder/data/postmaster.pid" ] && { stop "$1" 2>/dev/null || true; }
    rm -rf "$folder"
  fi
  rm -f "$1"
}

# A port nothing listens on; should another process take it first, the start fails and another
# port is tried.
up() {
  down "$1"
  local folder
  folder=$(mktemp -d "${TMPDIR:-/tmp}/tolvek-postgres.XXXXXX")
  chmod 755 "$folder"
  [ "$owner" = "$(id -un)" ] || chown "$owner" "$folder"
  as_owner "$bin/initdb" -D "$folder/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync \
    >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; rm -rf "$folder"; return 1; }
  as_owner tee -a "$folder/data/postgresql.conf" >/dev/null <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$folder'
max_connections = 500
fsync = off
full_page_writes = off
EOF
  printf '%s\n' "$folder" >"$1"
  for _ in $(seq 1 20); do
    local port=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
    as_owner tee "$folder/port" >/dev/null <<<"$port"
    if resume "$1" 2>/dev/null; then
      printf '%s\npostgresql://postgres@127.0.0.1:%s/postgres\n' "$folder" "$port" >"$1"
      return 0
    fi
  done
  cat "$folder/log" >&2 2>/dev/null || true
  down "$1"
  echo "with-postgres: the server did not start" >&2
  return 1
}

case "${1:-}:${2:-}" in
  up:?*) up "$2" ;;
  down:?*) down "$2" ;;
  stop:?*) stop "$2" ;;
  resume:?*) resume "$2" ;;
  *) echo "usage: $0 up|down|stop|resume STATE" >&2; exit 2 ;;
esac
