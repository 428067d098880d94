#!/usr/bin/env bash
# Load test of the dev server with wrk: "list_top_player" over 100,000 ranked players and "login"
# (an Argon2id check per request). The server runs pinned to two cores, wrk on two others when
# the machine has them. Prints requests/s and latency percentiles for each.
#   bench/devserver/run.sh   (DURATION=10s CONNECTIONS=16 LOGIN_CONNECTIONS=4 PLAYERS=100000 to change)
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! command -v wrk >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends wrk
  else
    echo "wrk is missing; install it with: sudo apt-get install -y wrk" >&2
    exit 1
  fi
fi

duration=${DURATION:-10s}
connections=${CONNECTIONS:-16}
players=${PLAYERS:-100000}
build=build/bench-devserver
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_TESTS=OFF -DTOLVEK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tolvek_devserver_bin >/dev/null

work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

server_cpus="0,1"
wrk_cpus="2,3"
if [ "$(nproc)" -lt 4 ]; then wrk_cpus="0-$(( $(nproc) - 1 ))"; fi

taskset -c "$server_cpus" "$build/devserver/tolvek-devserver" --port 0 --db "$work/bench.sqlite" \
  --seed-players "$players" --threads "$connections" --quiet >"$work/out.txt" 2>"$work/err.txt" &
server_pid=$!
for _ in $(seq 1 600); do
  grep -q "listening on" "$work/out.txt" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/err.txt" >&2; exit 1; }
  sleep 0.1
done
url="$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$work/out.txt")/tolvek/action"
echo "server: $url, $players generated players, $connections workers, cores $server_cpus"

common="lang=en&lang_name=English&lang_sys=English&id_device=bench&os=window&store=tolvek_store"
run() {
  local name=$1 clients=$2 body=$3
  BODY="$body" taskset -c "$wrk_cpus" wrk -t2 -c"$clients" -d"$duration" --latency \
    -s bench/devserver/post.lua "$url" >"$work/$name.txt"
  echo "$name: $(grep '^RESULT' "$work/$name.txt" | sed 's/^RESULT //')"
}
run list_top_player "$connections" "function=list_top_player&$common&id_app=tolvek.colouring"
# Each login costs one Argon2id check (64 MiB, about 0.1 s of a core): a few clients suffice.
run login "${LOGIN_CONNECTIONS:-4}" "function=login&$common&login_username=demo&login_password=demo1234"
