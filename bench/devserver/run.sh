#!/usr/bin/env bash
# The dev server under a hostile load, every goal side by side in one run, all on loopback:
#   1. reads of "list_top_player" over 100,000 ranked players at 64 connections (wrk), on the peer
#      (a bare "hello" server on the same HTTP library with the same threads and cores,
#      bench/devserver/hello_server.cpp) and on the dev server; 16 writers alone (a score post and
#      a login, an Argon2id check, in turn); then both at once;
#   2. 10,000 idle connections, 500 slow-header and 500 slow-body (8,000,000 bytes less the last)
#      connections, while a normal request goes out every 0.1 s (probe.py), with the peak RSS;
#   3. 200 connections flooding logins for an unknown user from 127.0.0.2 while the demo account
#      logs in from 127.0.0.1;
#   4. on PostgreSQL: a 60 s outage of the database under load (wrk), the log the server writes over
#      it, how soon it answers after the database is back, and then requests to a second instance
#      that stood idle throughout.
# The dev server gets four cores: two serve the connections (the peer gets the same two), and two
# hash passwords, alone (the server's default when it has cores to spare). The load tools run on
# other cores. Ends with the goals and whether each was met (exit status 1 when one was not); the
# verdict reads the errors of the readers and the writers too.
#   bench/devserver/run.sh   (DURATION=5s ROUNDS=3 PLAYERS=100000 OUTAGE=60 BUILD=build/bench-devserver)
set -euo pipefail
cd "$(dirname "$0")/../.."

bash bench/devserver/tools.sh
scripts/install-deps.sh --dev

duration=${DURATION:-5s}
rounds=${ROUNDS:-3}
players=${PLAYERS:-100000}
outage=${OUTAGE:-60}
readers=64
writers=16
build=${BUILD:-build/bench-devserver}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_TESTS=OFF -DTOLVEK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tolvek_devserver_bin >/dev/null
server="$build/devserver/tolvek-devserver"
hello="$build/bench/hello_server"
mkdir -p "$(dirname "$hello")"
c++ -std=c++20 -O3 -DNDEBUG -pthread bench/devserver/hello_server.cpp -o "$hello"
# The load tools hold more than 11,000 sockets.
ulimit -n "$(ulimit -Hn)"

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  scripts/with-postgres.sh down "$work/postgres.state" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$(nproc)" -ge 12 ]; then
  server_cpus="0-3" serving_cpus="0,1" reader_cpus="4,5" writer_cpus="6" tool_cpus="7,8" postgres_cpus="9-11"
else
  all="0-$(( $(nproc) - 1 ))"
  server_cpus=$all serving_cpus=$all reader_cpus=$all writer_cpus=$all tool_cpus=$all postgres_cpus=$all
  echo "note: $(nproc) cores, so the servers and the load share them" >&2
fi

# Starts a server pinned to CPUS; sets $url and $pid. NAME CPUS COMMAND...
start() {
  local name=$1 cpus=$2; shift 2
  taskset -c "$cpus" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 1 6000); do
    grep -q "listening on" "$work/$name.out" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/$name.err" >&2; exit 1; }
    sleep 0.1
  done
  url="$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$work/$name.out")"
}

common="lang=en&lang_name=English&lang_sys=English&id_device=bench&os=window&store=tolvek_store"
read_body="function=list_top_player&$common&id_app=tolvek.colouring"
login_body="function=login&$common&login_username=demo&login_password=demo1234"
flood_body="function=login&$common&login_username=nobody&login_password=guess"
# Prints the RESULT line of a wrk run: NAME CONNECTIONS THREADS CPUS SCRIPT URL [SECONDS].
load() {
  taskset -c "$4" wrk -t"$3" -c"$2" -d"${7:-$duration}" --timeout 10s --latency -s "$5" "$6" >"$work/$1.txt"
  grep '^RESULT' "$work/$1.txt" | sed 's/^RESULT //'
}

threads=$(taskset -c "$serving_cpus" nproc)
start hello "$serving_cpus" "$hello" 0 "$threads"
hello_url=$url
start devserver "$server_cpus" "$server" --port 0 --db "$work/bench.sqlite" --seed-players "$players" \
  --hash-threads 2 --quiet
server_pid=$pid
action="$url/tolvek/action"
port=${url##*:}
echo "hello server: $hello_url, $threads threads"
echo "dev server: $action, $players generated players, $(sed -n 's/.*listening on [^,]*, [^,]*, \(.*\)/\1/p' "$work/devserver.err")"
demo_id=$(python3 -c "
import json, urllib.request
reply = urllib.request.urlopen(urllib.request.Request('$action', data=b'$login_body', headers={'Content-Type': 'application/x-www-form-urlencoded'}))
print(json.load(reply)['user_id'])")
score_body="function=update_scores_player&$common&id_app=tolvek.colouring&type=0&id_user=$demo_id&lang_user=en&user_password=demo1234"

# 1. Other work on the machine comes and goes: the runs take turns, and each figure is the median
# of its rounds. In the mixed run the writers start first and end last.
for round in $(seq 1 "$rounds"); do
  echo "round $round: hello $(BODY="$read_body" load "hello$round" "$readers" 2 "$reader_cpus" bench/devserver/post.lua "$hello_url/tolvek/action")"
  echo "round $round: alone $(BODY="$read_body" load "alone$round" "$readers" 2 "$reader_cpus" bench/devserver/post.lua "$action")"
  echo "round $round: writers alone $(SCORE_BODY="$score_body" LOGIN_BODY="$login_body" load "wralone$round" "$writers" 1 "$writer_cpus" bench/devserver/write.lua "$action")"
  SCORE_BODY="$score_body" LOGIN_BODY="$login_body" taskset -c "$writer_cpus" \
    wrk -t1 -c"$writers" -d"$(( ${duration%s} + 2 ))s" --timeout 10s --latency -s bench/devserver/write.lua "$action" \
    >"$work/writers$round.txt" &
  writer_pid=$!
  sleep 1
  echo "round $round: mixed $(BODY="$read_body" load "mixed$round" "$readers" 2 "$reader_cpus" bench/devserver/post.lua "$action")"
  wait "$writer_pid"
  echo "round $round: writers beside the reads $(grep '^RESULT' "$work/writers$round.txt" | sed 's/^RESULT //')"
done

# 2. Hostile connections, with the peak RSS of this part alone.
echo 5 >"/proc/$server_pid/clear_refs"
taskset -c "$tool_cpus" python3 bench/devserver/hostile.py "$port" /tolvek/action 10000 500 500 20 \
  >"$work/hostile.txt" &
hostile_pid=$!
pids+=("$hostile_pid")
for _ in $(seq 1 300); do grep -q READY "$work/hostile.txt" && break; sleep 0.1; done
probe=$(taskset -c "$tool_cpus" python3 bench/devserver/probe.py "$port" /tolvek/action "$read_body" 12 | sed -n 's/^RESULT //p')
wait "$hostile_pid"
hostile=$(sed -n 's/^RESULT //p' "$work/hostile.txt")
peak_kb=$(sed -n 's/^VmHWM:[^0-9]*\([0-9]*\) kB/\1/p' "/proc/$server_pid/status")
echo "hostile connections: $hostile"
echo "normal requests meanwhile: $probe"
echo "dev server, peak RSS meanwhile: $(( peak_kb / 1024 )) MB"

# 3. A login flood from one address.
taskset -c "$tool_cpus" python3 bench/devserver/flood.py "$port" /tolvek/action "$flood_body" 200 12 \
  >"$work/flood.txt" &
flood_pid=$!
pids+=("$flood_pid")
sleep 1
logins=$(taskset -c "$tool_cpus" python3 bench/devserver/probe.py "$port" /tolvek/action "$login_body" 10 '"error":"0"' | sed -n 's/^RESULT //p')
wait "$flood_pid"
flood=$(sed -n 's/^RESULT //p' "$work/flood.txt")
echo "login flood from 127.0.0.2: $flood"
echo "logins from 127.0.0.1 meanwhile: $logins"

# 4. A database outage on PostgreSQL: instance A under load, instance B idle.
scripts/with-postgres.sh up "$work/postgres.state" >/dev/null
postgres_uri=$(sed -n 2p "$work/postgres.state")
start outage_a "$serving_cpus" "$server" --port 0 --db "$postgres_uri" --media-dir "$work/media" --seed-players 1000 --quiet
url_a=$url
start outage_b "$serving_cpus" "$server" --port 0 --db "$postgres_uri" --media-dir "$work/media" --quiet
url_b=$url
BODY="$read_body" taskset -c "$reader_cpus" wrk -t2 -c"$readers" -d"$(( outage + 10 ))s" --timeout 10s -s bench/devserver/post.lua \
  "$url_a/tolvek/action" >"$work/outage_load.txt" &
outage_load=$!
sleep 3
log_before=$(stat -c %s "$work/outage_a.err")
scripts/with-postgres.sh stop "$work/postgres.state"
sleep "$outage"
scripts/with-postgres.sh resume "$work/postgres.state"
back=$(python3 - "${url_a##*:}" "$read_body" <<'PY'
import socket, sys, time
port, body = int(sys.argv[1]), sys.argv[2].encode()
start = time.monotonic()
while time.monotonic() - start < 30:
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
            s.sendall(b"POST /tolvek/action HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                      b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                      + str(len(body)).encode() + b"\r\n\r\n" + body)
            if s.recv(12) == b"HTTP/1.1 200":
                break
    except OSError:
        pass
    time.sleep(0.01)
print(f"{(time.monotonic() - start) * 1000:.0f}")
PY
)
wait "$outage_load"
sleep 1
log_bytes=$(( $(stat -c %s "$work/outage_a.err") - log_before ))
idle_after=$(python3 bench/devserver/probe.py "${url_b##*:}" /tolvek/action "$read_body" 3 | sed -n 's/^RESULT //p')
echo "outage of ${outage} s: $(grep '^db:' "$work/outage_a.err" | tail -n 2 | tr '\n' ' ')"
echo "instance A: ${log_bytes} bytes of log over the outage, answering ${back} ms after the database was back"
echo "instance B, idle through the outage, afterwards: $idle_after"

python3 - "$work" "$rounds" "$probe" "$peak_kb" "$hostile" "$logins" "$flood" "$log_bytes" "$back" "$idle_after" <<'EOF'
import re, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
probe, peak_kb, hostile, logins, flood, log_bytes, back, idle_after = sys.argv[3:]
def get(text, key):
    return float(re.search(key + r"=([0-9.]+)", text).group(1))
def median_of(name, keys):
    runs = [open(f"{work}/{name}{r}.txt").read() for r in range(1, rounds + 1)]
    return {key: statistics.median(get(run, key) for run in runs) for key in keys}
read_keys = ("requests_per_s", "p99_ms", "non200", "errors")
write_keys = ("requests_per_s", "p99_ms", "busy", "failed", "errors")
hello, alone, mixed = (median_of(n, read_keys) for n in ("hello", "alone", "mixed"))
wr_alone, wr_mixed = median_of("wralone", write_keys), median_of("writers", write_keys)
def show(d):
    return " ".join(f"{k}={v:g}" for k, v in d.items())
print(f"\nmedians of {rounds} rounds:\n  hello server: {show(hello)}\n  dev server reads alone: {show(alone)}\n"
      f"  dev server reads beside the writers: {show(mixed)}\n  writers alone: {show(wr_alone)}\n"
      f"  writers beside the reads: {show(wr_mixed)}")
read_errors = sum(d["non200"] + d["errors"] for d in (alone, mixed))
write_errors = sum(d["busy"] + d["failed"] + d["errors"] for d in (wr_alone, wr_mixed))
rows = [
    ("10,000 idle connections held", get(hostile, "idle_min"), "", get(hostile, "idle_min") >= 10000),
    ("500 slow-header connections held (at least 490 at every count: one cut after its 5 s is being reopened)",
     get(hostile, "slow_headers_min"), "", get(hostile, "slow_headers_min") >= 490),
    ("500 slow-body connections: those within the bodies' budget held, every other told 503, none cut while sending (one that pauses past 5 s is, by design)",
     get(hostile, "slow_bodies_cut"), "cut", get(hostile, "slow_bodies_cut") == 0 and get(hostile, "slow_bodies_min") >= 1),
    ("meanwhile every normal request answered within 100 ms", get(probe, "max_ms"), "ms",
     get(probe, "max_ms") < 100 and get(probe, "answered") == get(probe, "probes")),
    ("meanwhile peak RSS under 300 MB", int(peak_kb) / 1024, "MB", int(peak_kb) < 300 * 1024),
    ("reads beside writers: p99 under 10 ms", mixed["p99_ms"], "ms", mixed["p99_ms"] < 10),
    ("reads beside writers: at least 0.5x the hello server's requests/s",
     mixed["requests_per_s"] / hello["requests_per_s"], "x", mixed["requests_per_s"] >= 0.5 * hello["requests_per_s"]),
    ("writers beside reads: at least 0.8x their requests/s alone",
     wr_mixed["requests_per_s"] / wr_alone["requests_per_s"], "x", wr_mixed["requests_per_s"] >= 0.8 * wr_alone["requests_per_s"]),
    ("writers beside reads: p99 under 2x their p99 alone", wr_mixed["p99_ms"] / wr_alone["p99_ms"], "x",
     wr_mixed["p99_ms"] < 2 * wr_alone["p99_ms"]),
    ("readers: no error and no status but 200", read_errors, "", read_errors == 0),
    ("writers: no error, no busy reply, no failed operation", write_errors, "", write_errors == 0),
    ("login flood from one address: at least 99% of logins from another succeed",
     100 * get(logins, "answered") / get(logins, "probes"), "%", get(logins, "answered") >= 0.99 * get(logins, "probes")),
    (f"database outage: under 10 KB of log", int(log_bytes) / 1024, "KB", int(log_bytes) < 10 * 1024),
    ("database outage: answering within 1 s of the database's return", int(back), "ms", int(back) < 1000),
    ("database outage: no failed request afterwards on an idle instance",
     get(idle_after, "probes") - get(idle_after, "answered"), "", get(idle_after, "answered") == get(idle_after, "probes")),
]
print("\ngoals:")
for name, value, unit, met in rows:
    print(f"  {'met   ' if met else 'MISSED'} {name}: {value:.2f} {unit}")
sys.exit(0 if all(met for *_, met in rows) else 1)
EOF
