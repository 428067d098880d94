#!/usr/bin/env python3
"""The app against a server whose every reply is one very long list.

A loopback server answers every request (GET or POST) with a JSON array of ENTRIES entries; the
app, driven over its automation channel, opens the ranking, the language list and the soundtrack
list in turn. Printed: for each list the slowest answer of any command while it opened and the
rows shown, and the app's resident memory before the first list and after the last.

    bench/long_lists.py [--app build/asan/app/tolvek-colouring] [--entries 1000000] [--kind tiny|player]

"tiny" entries are "{}" (a million of them is 3 MB, under the reply cap); "player" entries are a
ranking row of about 120 bytes (100,000 of them are 12 MB, which the reply cap refuses).
"""
import argparse
import http.server
import json
import os
import subprocess
import tempfile
import threading
import time

ROWS = "Canvas/Tolvek Window/card/body/list/view/content/"
SETTINGS = "Canvas/panel_home/top_bar/btn_setting"
SETTING_ROWS = "Canvas/Box Setting/card/body/list/view/content/"


def list_body(entries, kind):
    if kind == "tiny":
        return ("[" + ",".join(["{}"] * entries) + "]").encode()
    parts = []
    for i in range(entries):
        parts.append('{"name":"Player %d","scores":"%d","user_id":"%d","lang":"en","avatar":"","key":"k%d",'
                     '"icon":"","sel":"0","id":"%d","link":""}' % (i, i, i, i, i))
    return ("[" + ",".join(parts) + "]").encode()


def serve(body):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def handle(self):
            try:
                super().handle()
            except (BrokenPipeError, ConnectionResetError):
                pass  # the app gave up on a reply it refuses

        def do_GET(self):
            self.answer()

        def do_POST(self):
            self.rfile.read(int(self.headers.get("Content-Length", 0)))
            self.answer()

        def answer(self):
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class App:
    def __init__(self, program, port, data):
        env = dict(os.environ, XDG_DATA_HOME=data, ASAN_OPTIONS="detect_leaks=0:quarantine_size_mb=0")
        self.process = subprocess.Popen([program, "--automation", "--headless", "--server-port", str(port)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=open(os.path.join(data, "stderr.log"), "w"), env=env, text=True)
        self.slowest = 0.0

    def ask(self, request):
        start = time.monotonic()
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline())
        self.slowest = max(self.slowest, time.monotonic() - start)
        return answer

    def boxes_open(self):
        tree = self.ask({"cmd": "tree"})
        return any(n.get("shown") and n["path"] in ("Canvas/Tolvek Window", "Canvas/Box Setting")
                   for n in tree["nodes"])

    def rows(self):
        tree = self.ask({"cmd": "tree"})
        return sum(1 for n in tree["nodes"]
                   if n["path"].startswith(ROWS) and "/" not in n["path"][len(ROWS):] and n.get("shown"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default="build/asan/app/tolvek-colouring")
    parser.add_argument("--entries", type=int, default=1_000_000)
    parser.add_argument("--kind", choices=["tiny", "player"], default="tiny")
    args = parser.parse_args()
    body = list_body(args.entries, args.kind)
    server = serve(body)
    print("every reply: %d entries, %.1f MB" % (args.entries, len(body) / 1e6))
    with tempfile.TemporaryDirectory() as data:
        app = App(args.app, server.server_address[1], data)
        app.ask({"cmd": "frames", "count": 2})
        app.ask({"cmd": "advance", "seconds": 2})
        before = rss_kib(app.process.pid)
        lists = [("ranking", ["Canvas/panel_home/top_bar/btn_top_player"]),
                 ("languages", [SETTINGS, SETTING_ROWS + "lang"]),
                 ("tracks", [SETTINGS, SETTING_ROWS + "list_bk_music"])]
        for name, taps in lists:
            app.slowest = 0.0
            for at in taps:
                app.ask({"cmd": "tap", "at": at})
                app.ask({"cmd": "advance", "seconds": 0.5})
            rows = 0
            for _ in range(20):
                app.ask({"cmd": "advance", "seconds": 0.25})
                rows = app.rows()
            print("%-10s rows shown %4d, slowest answer %.3f s" % (name, rows, app.slowest))
            for _ in range(3):  # back home: the list box, the settings box
                if not app.boxes_open():
                    break
                app.ask({"cmd": "key", "name": "Escape"})
                app.ask({"cmd": "advance", "seconds": 0.5})
        after = rss_kib(app.process.pid)
        print("resident memory: %.1f MB before, %.1f MB after (+%.1f MB)" % (before / 1024, after / 1024,
                                                                              (after - before) / 1024))
        app.ask({"cmd": "quit"})
        app.process.wait(timeout=30)
    server.shutdown()


if __name__ == "__main__":
    main()
