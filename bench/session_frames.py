#!/usr/bin/env python3
"""A scripted two-minute session of the real game in a window, judged by its own frame-time log.

    bench/session_frames.py GAME PORT LOG [SECONDS] [CORES]

Starts GAME (in a window on $DISPLAY, against the development server on PORT) with --automation
and --frame-log LOG, plays for SECONDS (120 by default) as a player would: opens pictures, fills
regions, paints with the largest brush, undoes and redoes, opens and scrolls the colour box, zooms,
replays, exports and goes home, round after round, with the game pinned to CORES when given. Between two commands the game runs its own
frames in real time. Then prints how long its frames took: every frame the game ran, those of
the commands included (each command runs its frames at once).
"""
import json
import os
import subprocess
import sys
import time

game, port, log = sys.argv[1], sys.argv[2], sys.argv[3]
seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 120.0
# The game alone is pinned: the script's own work does not take the game's core.
pin = ["taskset", "-c", sys.argv[5]] if len(sys.argv) > 5 else []
launched = time.time()
marks = []  # (seconds since the launch, what the session does from then on)


def mark(what):
    marks.append((time.time() - launched, what))


app = subprocess.Popen(pin + [game, "--automation", "--server-port", port, "--size", "1280x720", "--frame-log", log],
                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def cmd(request):
    app.stdin.write(json.dumps(request) + "\n")
    app.stdin.flush()
    line = app.stdout.readline()
    if not line:
        sys.exit("the game ended during the session")
    return json.loads(line)


def tap(at, pause=0.15):
    answer = cmd({"cmd": "tap", "at": at})
    time.sleep(pause)
    return answer.get("ok", False)


def shown_path(name):
    """The first shown object whose name contains `name`, or None."""
    for node in cmd({"cmd": "tree"}).get("nodes", []):
        if node["shown"] and name in node["name"]:
            return node["path"]
    return None


PLAY = "Canvas/panel_play"
DRAW = PLAY + "/panel_draw"
THUMBS = "Canvas/panel_home/thumbs_view/thumbs"


def canvas_point(fx, fy):
    # The drawing area's rect, in UI pixels with the origin at the lower left.
    for node in cmd({"cmd": "tree", "path": DRAW}).get("nodes", []):
        if node["path"] == DRAW:
            x, y, w, h = node["rect"]
            return [x + fx * w, y + fy * h]
    return [640, 360]


def one_round(picture):
    mark("open picture")
    tap(f"{THUMBS}/thumb[{picture}]", 1.0)
    mark("fill")
    # Fill a few regions with a few colours.
    for i, (fx, fy) in enumerate([(0.5, 0.5), (0.3, 0.6), (0.7, 0.4), (0.5, 0.2), (0.2, 0.8)]):
        tap(f"{PLAY}/menu_color/tools/paint_tool[{i + 1}]", 0.05)
        tap(canvas_point(fx, fy))
    mark("brush size")
    tap(f"{PLAY}/menu_left/btn_paint_brush")
    for _ in range(45):
        cmd({"cmd": "tap", "at": f"{PLAY}/menu_left/panel_size_paint/btn_add_size"})
    time.sleep(0.2)
    mark("paint")
    for a, b in [((0.1, 0.1), (0.9, 0.9)), ((0.9, 0.1), (0.1, 0.9)), ((0.1, 0.5), (0.9, 0.5))]:
        cmd({"cmd": "drag", "from": canvas_point(*a), "to": canvas_point(*b), "steps": 40})
        time.sleep(0.3)
    mark("undo and redo")
    for name in ["undo", "undo", "undo", "redo", "redo"]:
        path = shown_path("btn_" + name)
        if path:
            tap(path, 0.2)
    mark("colour box")
    tap(f"{PLAY}/menu_color/btn_show_box_color", 0.5)
    for a, b in [((0.5, 0.2), (0.5, 0.8)), ((0.5, 0.8), (0.5, 0.2)), ((0.5, 0.2), (0.5, 0.9))]:
        body = "Canvas/Tolvek Window/card/body"
        rect = None
        for node in cmd({"cmd": "tree", "path": body}).get("nodes", []):
            if node["path"] == body:
                rect = node["rect"]
        if rect:
            x, y, w, h = rect
            cmd({"cmd": "drag", "from": [x + a[0] * w, y + a[1] * h], "to": [x + b[0] * w, y + b[1] * h], "steps": 30})
            time.sleep(0.3)
    cmd({"cmd": "key", "name": "Escape"})
    time.sleep(0.3)
    mark("zoom")
    for name in ["btn_zoom_in", "btn_zoom_in", "btn_zoom_out", "btn_zoom_out", "btn_zoom_center"]:
        tap(f"{PLAY}/menu_right/{name}", 0.3)
    mark("replay")
    path = shown_path("btn_replay")
    if path:
        tap(path, 6.0)
    mark("export")
    tap(f"{PLAY}/menu_right/btn_export", 1.5)
    cmd({"cmd": "key", "name": "Escape"})
    time.sleep(0.3)
    mark("home")
    tap(f"{PLAY}/btn_back_home", 1.0)


time.sleep(3)  # the home screen is up
started = time.time()
rounds = 0
while time.time() - started < seconds:
    one_round(rounds % 6 + 1)
    rounds += 1
cmd({"cmd": "quit"})
app.wait()

times = []
with open(log) as f:
    for line in f:
        if not line.startswith("#"):
            start, work = line.split()
            times.append((float(work), float(start)))
work = sorted(t for t, _ in times)
if not work:
    sys.exit("the frame log is empty")


def pct(p):
    return work[min(len(work) - 1, int(p / 100 * len(work)))]


print(f"rounds {rounds}, frames {len(work)}, median {pct(50):.3f} ms, p99 {pct(99):.3f} ms, "
      f"max {work[-1]:.3f} ms, over 8 ms {sum(t > 8 for t in work)}, over 16.7 ms {sum(t > 16.7 for t in work)}")


def doing(at):
    what = "start"
    for when, name in marks:
        if when <= at:
            what = name
    return what


print("slowest frames:", ", ".join(f"{t:.1f} ms ({doing(s)})" for t, s in sorted(times, reverse=True)[:10]))
over = {}
for t, s in times:
    if t > 8:
        over[doing(s)] = over.get(doing(s), 0) + 1
print("frames over 8 ms by step:", ", ".join(f"{k} {v}" for k, v in sorted(over.items(), key=lambda kv: -kv[1])))
