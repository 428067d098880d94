# Sourced by the side-by-side scripts that run programs in a window: `in_xvfb PACKAGE...` installs
# the Debian packages named (as root; otherwise it prints the line to install them and exits),
# builds the release game and server into $build, then runs the calling script again in a 1280x720
# virtual display (the second run has TOLVEK_IN_XVFB set and passes through).
#
#   build=...; in_xvfb xvfb xauth tuxpaint     (a "command:package" pair installs the package
#                                                only when the command is missing)
in_xvfb() {
  [ -n "${TOLVEK_IN_XVFB:-}" ] && return 0
  local need=() wanted command package
  for wanted in "$@"; do
    command=${wanted%%:*} package=${wanted#*:}
    if [ "$command" = "$wanted" ]; then
      dpkg -s "$package" >/dev/null 2>&1 || need+=("$package")
    else
      command -v "$command" >/dev/null || need+=("$package")
    fi
  done
  if [ ${#need[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "missing: sudo apt-get install ${need[*]}" >&2
      exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null ||
      { apt-get update >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null; }
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" --parallel "${JOBS:-4}" --target tolvek-colouring tolvek-devserver >/dev/null
  TOLVEK_IN_XVFB=1 BUILD_DIR="$build" exec xvfb-run -a -s "-screen 0 1280x720x24" "$0"
}

# Starts the development server on a free loopback port with its database in $work: sets $port
# and $server.
start_devserver() {
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  "$build/devserver/tolvek-devserver" --port "$port" --db "$work/db.sqlite" --quiet >/dev/null 2>&1 &
  server=$!
}
