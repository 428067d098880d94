#!/usr/bin/env bash
# Installs what building and running need, builds the game and the development server, starts the
# server in the background (its database in the user's data folder) unless this project's server
# already answers on the port, and opens the game window.
#
#   scripts/run.sh [--port N] [GAME OPTIONS...]
#
# --port N: the server's port on 127.0.0.1 (default 8765). The other arguments go to the game (for
# example --size 1920x1080, or --headless --automation).
set -euo pipefail
cd "$(dirname "$0")/.."

port=8765
game_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:-}; shift $(($# > 1 ? 2 : 1)) ;;
    --port=*) port=${1#--port=}; shift ;;
    *) game_args+=("$1"); shift ;;
  esac
done
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "run.sh: --port needs a number from 1 to 65535" >&2
  exit 2
fi

# Everything but the game's own output goes to stderr: with --automation, stdout carries answers.
bash scripts/install-deps.sh >&2
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_TESTS=OFF -DTOLVEK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel --target tolvek-colouring tolvek_devserver_bin >&2
server="$build/devserver/tolvek-devserver"

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
server_dir="$data_home/tolvek-devserver"
mkdir -p "$server_dir"

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }
# What the program on the port says it is when asked GET /version ("tolvek-devserver 1.0.0" for
# this project's server), or nothing when it does not answer so within 3 seconds.
version_on_port() {
  timeout 3 bash -c '
    exec 3<>"/dev/tcp/127.0.0.1/$1" || exit 1
    printf "GET /version HTTP/1.0\r\nHost: 127.0.0.1:%s\r\n\r\n" "$1" >&3
    cat <&3' version "$port" 2>/dev/null | tr -d '\r' | tail -n 1 | grep '^tolvek-devserver ' || true
}

server_pid=
if listening; then
  running=$(version_on_port)
  if [ -z "$running" ]; then
    echo "Port $port is taken by a program that is not the Tolvek development server (it does not" >&2
    echo "answer GET /version as one). Stop it, or choose another port: scripts/run.sh --port N" >&2
    exit 1
  fi
  built=$("$server" --version)
  if [ "$running" = "$built" ]; then
    echo "The development server already runs on port $port ($running); the game uses it." >&2
  else
    echo "A development server of another version runs on port $port ($running; this build is" >&2
    echo "$built); the game uses it. Stop it to have this build's server started instead." >&2
  fi
else
  "$server" --port "$port" --db "$server_dir/devserver.sqlite" >>"$server_dir/devserver.log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  up=
  for _ in $(seq 1 100); do
    [ -n "$(version_on_port)" ] && { up=yes; break; }
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$up" ] || { echo "The development server did not start; see $server_dir/devserver.log" >&2; exit 1; }
  echo "Development server on http://127.0.0.1:$port (log: $server_dir/devserver.log)" >&2
fi

"$build/app/tolvek-colouring" --server-port "$port" "${game_args[@]}"
