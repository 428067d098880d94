#!/usr/bin/env bash
# "list_top_player" over 1,000,000 ranked players on each storage, side by side in one run (wrk):
#   1. one dev server on SQLite;
#   2. one dev server on PostgreSQL;
#   3. two dev servers on the same PostgreSQL database, wrk's threads (and so its connections) split
#      between them, as a load balancer would.
# Each dev server gets two cores of its own, PostgreSQL four others, wrk the rest (at least 4). The same wrk
# settings load every case; each figure is the median of ROUNDS rounds, the cases taking turns.
# PostgreSQL is a throwaway cluster (scripts/with-postgres.sh: fsync off, which reads do not feel).
# Ends with the goals and whether each was met (exit status 1 when one was not).
#   bench/devserver/storage.sh   (DURATION=5s ROUNDS=3 PLAYERS=1000000 BUILD=build/bench-devserver)
set -euo pipefail
cd "$(dirname "$0")/../.."

bash bench/devserver/tools.sh
scripts/install-deps.sh --dev

duration=${DURATION:-5s}
rounds=${ROUNDS:-3}
players=${PLAYERS:-1000000}
connections=64
build=${BUILD:-build/bench-devserver}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_TESTS=OFF -DTOLVEK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tolvek_devserver_bin >/dev/null
server="$build/devserver/tolvek-devserver"

if [ "$(nproc)" -ge 12 ]; then
  first_cpus="0,1" second_cpus="2,3" postgres_cpus="4-7" wrk_cpus="8-$(( $(nproc) - 1 ))"
else
  all="0-$(( $(nproc) - 1 ))"
  first_cpus=$all second_cpus=$all postgres_cpus=$all wrk_cpus=$all
  echo "note: $(nproc) cores, so the servers, PostgreSQL and wrk share them" >&2
fi

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  scripts/with-postgres.sh down "$work/postgres.state" || true
  rm -rf "$work"
}
trap cleanup EXIT

scripts/with-postgres.sh up "$work/postgres.state"
postgres_uri=$(sed -n 2p "$work/postgres.state")
# Backends are forked by the postmaster and keep its cores.
taskset -a -cp "$postgres_cpus" "$(head -n 1 "$(sed -n 1p "$work/postgres.state")/data/postmaster.pid")" >/dev/null

# Starts a dev server on the given cores; sets $url. Seeding a new database takes a while.
start() {
  local name=$1 cpus=$2; shift 2
  taskset -c "$cpus" "$server" --port 0 --quiet "$@" >"$work/$name.out" 2>"$work/$name.err" &
  pids+=("$!")
  for _ in $(seq 1 6000); do
    grep -q "listening on" "$work/$name.out" 2>/dev/null && break
    kill -0 "${pids[-1]}" 2>/dev/null || { cat "$work/$name.err" >&2; exit 1; }
    sleep 0.1
  done
  url=$(sed -n 's/.*listening on http:\/\/\([^ ]*\).*/\1/p' "$work/$name.out")
  echo "$name: $url, $(grep -o 'seeded the new database in [0-9]* ms' "$work/$name.err" || echo 'seeded before')"
}

start sqlite "$first_cpus" --db "$work/bench.sqlite" --seed-players "$players"
sqlite=$url
start postgres1 "$first_cpus" --db "$postgres_uri" --media-dir "$work/media" --seed-players "$players"
postgres1=$url
start postgres2 "$second_cpus" --db "$postgres_uri" --media-dir "$work/media"
postgres2=$url

body="function=list_top_player&lang=en&lang_name=English&lang_sys=English&id_device=bench&os=window&store=tolvek_store&id_app=tolvek.colouring"
# Prints the RESULT line of a wrk run over TARGETS: NAME TARGETS...
load() {
  local name=$1; shift
  BODY="$body" TARGETS="$*" taskset -c "$wrk_cpus" wrk -t8 -c"$connections" -d"$duration" --latency \
    -s bench/devserver/spread.lua "http://$1/tolvek/action" >"$work/$name.txt"
  grep '^RESULT' "$work/$name.txt" | sed 's/^RESULT //'
}

for round in $(seq 1 "$rounds"); do
  echo "round $round: sqlite $(load "sqlite$round" "$sqlite")"
  echo "round $round: postgres $(load "postgres$round" "$postgres1")"
  echo "round $round: two postgres $(load "two$round" "$postgres1" "$postgres2")"
done

python3 - "$work" "$rounds" <<'EOF'
import re, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
def median(name, key):
    runs = [open(f"{work}/{name}{r}.txt").read() for r in range(1, rounds + 1)]
    return statistics.median(float(re.search(key + r"=([0-9.]+)", run).group(1)) for run in runs)
rows = {name: (median(name, "requests_per_s"), median(name, "p99_ms"), median(name, "non200") + median(name, "errors"))
        for name in ("sqlite", "postgres", "two")}
print(f"\nmedians of {rounds} rounds:")
for name, label in (("sqlite", "one instance on SQLite"), ("postgres", "one instance on PostgreSQL"),
                    ("two", "two instances on one PostgreSQL")):
    rps, p99, bad = rows[name]
    print(f"  {label}: requests_per_s={rps:.0f} p99_ms={p99:.2f} failed={bad:.0f}")
goals = [
    ("PostgreSQL at least 0.5x SQLite", rows["postgres"][0] / rows["sqlite"][0], 0.5),
    ("two PostgreSQL instances at least 1.6x one", rows["two"][0] / rows["postgres"][0], 1.6),
]
print("\ngoals:")
for name, ratio, goal in goals:
    print(f"  {'met   ' if ratio >= goal else 'MISSED'} {name}: {ratio:.2f}x")
failed = any(bad > 0 for _, _, bad in rows.values())
if failed:
    print("  MISSED every request answered with 200")
sys.exit(0 if all(ratio >= goal for _, ratio, goal in goals) and not failed else 1)
EOF
