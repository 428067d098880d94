#!/usr/bin/env bash
# Load test of the dev server beside its peer, a bare "hello" server on the same HTTP library with
# the same threads (bench/devserver/hello_server.cpp), all on loopback, in one run:
#   1. the peer, then the dev server: reads of "list_top_player" over 100,000 ranked players at 64
#      connections (wrk), requests/s and p99;
#   2. the same reads while 16 more connections post scores and log in as fast as they can (an
#      Argon2id check each), with the dev server's peak RSS over that run;
#   3. 64 connections that send one header line every 2 s, while normal requests are timed.
# The servers share two cores, the load tools run on others when the machine has them. Ends with
# the goals and whether each was met (exit status 1 when one was not).
#   bench/devserver/run.sh   (DURATION=5s ROUNDS=5 PLAYERS=100000 BUILD=build/bench-devserver)
set -euo pipefail
cd "$(dirname "$0")/../.."

bash bench/devserver/tools.sh
scripts/install-deps.sh --dev

duration=${DURATION:-5s}
rounds=${ROUNDS:-5}
players=${PLAYERS:-100000}
readers=64
writers=16
tricklers=64
build=${BUILD:-build/bench-devserver}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_TESTS=OFF -DTOLVEK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tolvek_devserver_bin >/dev/null
hello="$build/bench/hello_server"
mkdir -p "$(dirname "$hello")"
c++ -std=c++20 -O3 -DNDEBUG -pthread bench/devserver/hello_server.cpp -o "$hello"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$(nproc)" -ge 6 ]; then
  server_cpus="0,1" reader_cpus="2,3" writer_cpus="4" trickle_cpus="5"
else
  all="0-$(( $(nproc) - 1 ))"
  server_cpus=$all reader_cpus=$all writer_cpus=$all trickle_cpus=$all
  echo "note: $(nproc) cores, so the servers and the load share them" >&2
fi

# Starts a server pinned to the server cores; sets $url and $pid.
start() {
  local name=$1; shift
  taskset -c "$server_cpus" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 1 1200); do
    grep -q "listening on" "$work/$name.out" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/$name.err" >&2; exit 1; }
    sleep 0.1
  done
  url="$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$work/$name.out")"
}

common="lang=en&lang_name=English&lang_sys=English&id_device=bench&os=window&store=tolvek_store"
read_body="function=list_top_player&$common&id_app=tolvek.colouring"
# Prints the RESULT line of a wrk run: NAME CONNECTIONS THREADS CPUS SCRIPT URL.
load() {
  taskset -c "$4" wrk -t"$3" -c"$2" -d"$duration" --latency -s "$5" "$6" >"$work/$1.txt"
  grep '^RESULT' "$work/$1.txt" | sed 's/^RESULT //'
}

# Both servers run one event-loop thread per core they are given, as the dev server does by default.
threads=$(taskset -c "$server_cpus" nproc)
start hello "$hello" 0 "$threads"
hello_url=$url
start devserver "$build/devserver/tolvek-devserver" --port 0 --db "$work/bench.sqlite" \
  --seed-players "$players" --quiet
server_pid=$pid
action="$url/tolvek/action"
echo "hello server: $hello_url, $threads threads"
echo "dev server: $action, $players generated players, $(sed -n 's/.*listening on [^,]*, [^,]*, \(.*\)/\1/p' "$work/devserver.err")"
demo_id=$(python3 -c "
import json, sys, urllib.request
body = b'function=login&$common&login_username=demo&login_password=demo1234'
reply = urllib.request.urlopen(urllib.request.Request('$action', data=body, headers={'Content-Type': 'application/x-www-form-urlencoded'}))
print(json.load(reply)['user_id'])")

# Other work on the machine comes and goes: the runs take turns, and each figure is the median of
# its rounds. The writers start before the mixed read run and end after it.
score_body="function=update_scores_player&$common&id_app=tolvek.colouring&type=0&id_user=$demo_id&lang_user=en&user_password=demo1234"
login_body="function=login&$common&login_username=demo&login_password=demo1234"
echo 5 >"/proc/$server_pid/clear_refs"
for round in $(seq 1 "$rounds"); do
  echo "round $round: hello $(BODY="$read_body" load "hello$round" "$readers" 2 "$reader_cpus" bench/devserver/post.lua "$hello_url/tolvek/action")"
  echo "round $round: alone $(BODY="$read_body" load "alone$round" "$readers" 2 "$reader_cpus" bench/devserver/post.lua "$action")"
  SCORE_BODY="$score_body" LOGIN_BODY="$login_body" taskset -c "$writer_cpus" \
    wrk -t1 -c"$writers" -d"$(( ${duration%s} + 2 ))s" --timeout 10s --latency -s bench/devserver/write.lua "$action" \
    >"$work/writers$round.txt" &
  writer_pid=$!
  sleep 1
  echo "round $round: mixed $(BODY="$read_body" load "mixed$round" "$readers" 2 "$reader_cpus" bench/devserver/post.lua "$action")"
  wait "$writer_pid"
  echo "round $round: writers $(grep '^RESULT' "$work/writers$round.txt" | sed 's/^RESULT //')"
done
peak_kb=$(sed -n 's/^VmHWM:[^0-9]*\([0-9]*\) kB/\1/p' "/proc/$server_pid/status")
echo "dev server, peak RSS over the runs: $(( peak_kb / 1024 )) MB"

trickle=$(taskset -c "$trickle_cpus" python3 bench/devserver/trickle.py "${url##*:}" /tolvek/action \
  "$read_body" "$tricklers" 12 2 | sed -n 's/^RESULT //p')
echo "dev server, $tricklers connections trickling headers: $trickle"

python3 - "$work" "$rounds" "$trickle" "$peak_kb" <<'EOF'
import re, statistics, sys
def get(text, key):
    return float(re.search(key + r"=([0-9.]+)", text).group(1))
work, rounds, trickle, peak_kb = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
def median_of(name):
    runs = [open(f"{work}/{name}{r}.txt").read() for r in range(1, rounds + 1)]
    return " ".join(f"{key}={statistics.median(get(run, key) for run in runs)}"
                    for key in ("requests_per_s", "p99_ms"))
hello, alone, mixed = median_of("hello"), median_of("alone"), median_of("mixed")
print(f"\nmedians of {rounds} rounds:\n  hello server: {hello}\n  dev server alone: {alone}\n"
      f"  dev server beside the writers: {mixed}")
rows = [
    ("reads alone: p99 under 10 ms", get(alone, "p99_ms"), "ms", get(alone, "p99_ms") < 10),
    ("reads alone: at least 0.5x the hello server's requests/s",
     get(alone, "requests_per_s") / get(hello, "requests_per_s"), "x", get(alone, "requests_per_s") >= 0.5 * get(hello, "requests_per_s")),
    ("reads beside writers: p99 under 10 ms", get(mixed, "p99_ms"), "ms", get(mixed, "p99_ms") < 10),
    ("reads beside writers: at least 0.5x the hello server's requests/s",
     get(mixed, "requests_per_s") / get(hello, "requests_per_s"), "x", get(mixed, "requests_per_s") >= 0.5 * get(hello, "requests_per_s")),
    ("trickling headers: every normal request answered within 100 ms", get(trickle, "max_ms"), "ms",
     get(trickle, "max_ms") < 100 and get(trickle, "answered") == get(trickle, "probes")),
    ("peak RSS over the runs under 300 MB", int(peak_kb) / 1024, "MB", int(peak_kb) < 300 * 1024),
]
print("\ngoals:")
for name, value, unit, met in rows:
    print(f"  {'met   ' if met else 'MISSED'} {name}: {value:.2f} {unit}")
sys.exit(0 if all(met for *_, met in rows) else 1)
EOF
