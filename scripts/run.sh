#!/usr/bin/env bash
# Installs what is missing, builds the game and the development server, starts the server in the
# background (its database in the user's data folder) and opens the game window. Arguments go to
# the game (for example --size 1920x1080, or --headless --automation).
set -euo pipefail
cd "$(dirname "$0")/.."
# Everything but the game's own output goes to stderr: with --automation, stdout carries answers.
bash scripts/install-deps.sh >&2
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel --target tolvek-colouring tolvek_devserver_bin >&2

port=8765
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
server_dir="$data_home/tolvek-devserver"
mkdir -p "$server_dir"

server_up() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

server_pid=
if server_up; then
  echo "A development server already listens on port $port; the game uses it." >&2
else
  "$build/devserver/tolvek-devserver" --port "$port" --db "$server_dir/devserver.sqlite" \
    >>"$server_dir/devserver.log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do
    server_up && break
    kill -0 "$server_pid" 2>/dev/null || { echo "The development server did not start; see $server_dir/devserver.log" >&2; exit 1; }
    sleep 0.1
  done
  echo "Development server on http://127.0.0.1:$port (log: $server_dir/devserver.log)" >&2
fi

"$build/app/tolvek-colouring" --server-port "$port" "$@"
