#!/usr/bin/env python3
"""How soon a downloaded picture pack can be coloured, in the real app.

Starts a development server on a free loopback port and, five times with a fresh data folder,
the game headless over its automation channel pinned to one core; opens the "More pictures" box,
taps the farm pack's download button and times until the pack's first picture is open on the
painting screen (the request, the download, the checks, keeping the pack and the first picture's
raster together). Prints the five times and their median.

    bench/pack_ready.py [--build build/release] [--cpu 3]
"""
import argparse
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

BOX = "Canvas/Window Picture Packs"
DOWNLOAD = BOX + "/card/body/list/view/content/pack_farm/extensions/btn_download"
TILE = "Canvas/panel_home/thumbs_view/thumbs/btn_more_pictures"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def one_round(args, port, data):
    env = dict(os.environ, XDG_DATA_HOME=data, HOME=data, CUPS_SERVER=os.path.join(data, "no-cups"))
    app = subprocess.Popen(["taskset", "-c", str(args.cpu), os.path.join(args.build, "app", "tolvek-colouring"),
                            "--automation", "--headless", "--server-port", str(port)],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)

    def ask(**request):
        app.stdin.write(json.dumps(request) + "\n")
        app.stdin.flush()
        return json.loads(app.stdout.readline())

    ask(cmd="advance", seconds=2)
    for _ in range(30):  # the tile is at the grid's end: scroll until it can be tapped
        if ask(cmd="tap", at=TILE)["ok"]:
            break
        ask(cmd="drag", **{"from": [640, 200], "to": [640, 650], "steps": 6})
        ask(cmd="advance", seconds=0.5)
    for _ in range(200):
        if ask(cmd="tree", path=BOX)["ok"]:
            break
        ask(cmd="advance", seconds=0.1)
        time.sleep(0.02)
    start = time.time()
    if not ask(cmd="tap", at=DOWNLOAD)["ok"]:
        raise RuntimeError("no download button for the farm pack")
    while True:
        shown = ask(cmd="tree", path="Canvas/panel_play")
        if shown["ok"] and shown["nodes"][0]["shown"]:
            break
        ask(cmd="frames", count=1)
    took = time.time() - start
    ask(cmd="quit")
    app.wait(30)
    return took


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--cpu", type=int, default=3)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="pack-ready-")
    port = free_port()
    server = subprocess.Popen([os.path.join(args.build, "devserver", "tolvek-devserver"), "--port", str(port),
                               "--db", os.path.join(work, "db.sqlite"), "--quiet"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(2)
        times = []
        for i in range(5):
            data = os.path.join(work, "data%d" % i)
            os.makedirs(data)
            times.append(one_round(args, port, data))
        times.sort()
        print("download tap to the first picture open, one core: %s; median %.3f s"
              % (", ".join("%.3f" % t for t in times), times[2]))
    finally:
        server.terminate()
        server.wait(30)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
