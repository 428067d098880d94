"""Writes the game's UI icons, assets/icons/<name>.svg (format: assets/icons/README.md).

Every icon is a white glyph on a transparent 96 x 96 grid: outlines are 8 units wide with round
caps and joins, solid parts are filled and carry the same rounded 8-unit edge, so the set reads as
one family at any size. Holes are cut with even-odd fills and "off" slashes get their gap from a
clip path, so nothing but white is ever painted.

Run from anywhere: python3 assets/tools/icons.py [name ...]
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.join(HERE, "..", "icons")

SIZE = 96
LINE = 8    # the outline weight of every icon
BOLD = 12   # single-stroke glyphs (plus, minus, close, back) that stand alone on a button
WHITE = "#fff"


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def pts(points):
    return " ".join(f"{fmt(x)} {fmt(y)}" for x, y in points)


# ---- elements ---------------------------------------------------------------------------------
# Outlined elements inherit the group's stroke; solid ones are filled and keep the rounded edge.

def line(*points, width=None):
    w = f' stroke-width="{width}"' if width else ""
    return f'<polyline points="{pts(points)}"{w}/>'


def paint(solid, width):
    """Attributes on top of the group's outline: a white fill, another stroke width, or no stroke
    at all (width 0)."""
    attrs = ' fill="#fff"' if solid else ""
    if width is not None:
        attrs += f' stroke-width="{width}"' if width else ' stroke="none"'
    return attrs


def path(d, solid=False, width=None, evenodd=False):
    rule = ' fill-rule="evenodd"' if evenodd else ""
    return f'<path d="{d}"{paint(solid, width)}{rule}/>'


def polygon(*points, solid=True, width=None):
    return path(poly_d(points), solid=solid, width=width)


def circle(cx, cy, r, solid=False, width=None):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{paint(solid, width)}/>'


def rect(x, y, w, h, r=0, solid=False, width=None):
    rx = f' rx="{fmt(r)}"' if r else ""
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{rx}'
            f'{paint(solid, width)}/>')


def group(transform, *items):
    return f'<g transform="{transform}">' + "".join(items) + "</g>"


# ---- sub-paths, for shapes with holes -----------------------------------------------------------

def ring_d(cx, cy, r):
    return (f"M{fmt(cx - r)} {fmt(cy)} A{fmt(r)} {fmt(r)} 0 1 0 {fmt(cx + r)} {fmt(cy)} "
            f"A{fmt(r)} {fmt(r)} 0 1 0 {fmt(cx - r)} {fmt(cy)} Z")


def poly_d(points):
    return "M" + " L".join(pts([p]) for p in points) + " Z"


def arc(cx, cy, r, start_deg, end_deg):
    """An open arc, clockwise on screen from start to end (degrees, 0 = right, 90 = down)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if (end_deg - start_deg) % 360 > 180 else 0
    return f"M{fmt(x0)} {fmt(y0)} A{fmt(r)} {fmt(r)} 0 {large} 1 {fmt(x1)} {fmt(y1)}"


def star_points(cx, cy, outer, inner, n=5, turn=-90):
    points = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / n)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


# ---- cut-outs: the "off" slash and the "on" badge -------------------------------------------

SLASH = ((18, 18), (78, 78))
SLASH_GAP = 6  # clear units on each side of the slash


def cut_out(hole_d, *items):
    """The items with the area `hole_d` (a closed path) kept clear."""
    clip = (f'<clipPath id="gap"><path clip-rule="evenodd" '
            f'd="M-10 -10 H106 V106 H-10 Z {hole_d}"/></clipPath>')
    return clip + '<g clip-path="url(#gap)">' + "".join(items) + "</g>"


def slashed(*items):
    """The items with a diagonal slash over them and a clear gap along it."""
    (x0, y0), (x1, y1) = SLASH
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    nx, ny = -uy, ux
    half = LINE / 2 + SLASH_GAP
    far = 200  # the band runs past the canvas at both ends
    band = [(x0 - ux * far + nx * half, y0 - uy * far + ny * half),
            (x1 + ux * far + nx * half, y1 + uy * far + ny * half),
            (x1 + ux * far - nx * half, y1 + uy * far - ny * half),
            (x0 - ux * far - nx * half, y0 - uy * far - ny * half)]
    return cut_out(poly_d(band), *items) + line(*SLASH)


def check_badge(cx, cy, r):
    """A small ringed tick, for "on" variants."""
    tick = [(cx - r * 0.45, cy + r * 0.02), (cx - r * 0.12, cy + r * 0.36), (cx + r * 0.48, cy - r * 0.3)]
    return circle(cx, cy, r, width=6) + line(*tick, width=6)


# ---- the icons ---------------------------------------------------------------------------------

def magnifier(*inside):
    return [circle(42, 42, 26), line((61, 61), (82, 82), width=BOLD)] + list(inside)


def eye():
    return [path("M10 48 C22 26 74 26 86 48 C74 70 22 70 10 48 Z"), circle(48, 48, 11, solid=True)]


def speaker():
    return [path("M14 38 H28 L46 22 V74 L28 58 H14 Z", solid=True)]


def phone():
    return [rect(32, 14, 32, 68, 7), line((44, 70), (52, 70))]


def user_body():
    return [circle(48, 30, 17, solid=True), path("M14 84 C14 64 30 56 48 56 C66 56 82 64 82 84 Z", solid=True)]


def gamepad_body():
    body = ("M26 28 H70 C80 28 86 36 88 48 L90 62 C92 74 80 80 72 70 L66 62 H30 L24 70 "
            "C16 80 4 74 6 62 L8 48 C10 36 16 28 26 28 Z")
    cx, cy, a, b = 28, 46, 11, 3.5  # the cross: arm reach and half width
    cross = poly_d([(cx - b, cy - a), (cx + b, cy - a), (cx + b, cy - b), (cx + a, cy - b),
                    (cx + a, cy + b), (cx + b, cy + b), (cx + b, cy + a), (cx - b, cy + a),
                    (cx - b, cy + b), (cx - a, cy + b), (cx - a, cy - b), (cx - b, cy - b)])
    buttons = ring_d(64, 41, 5.5) + " " + ring_d(74, 51, 5.5)
    return [path(f"{body} {cross} {buttons}", solid=True, width=0, evenodd=True)]


def wifi():
    return [path(arc(48, 76, 56, 225, 315)), path(arc(48, 76, 38, 225, 315)),
            path(arc(48, 76, 20, 225, 315)), circle(48, 76, 5, solid=True, width=0)]


def gear():
    teeth, r_out, r_in = 8, 40, 30
    points = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        half_top, half_root = 0.2, 0.3
        for da, r in ((-half_root, r_in), (-half_top, r_out), (half_top, r_out), (half_root, r_in)):
            points.append((48 + r * math.cos(a + da), 48 + r * math.sin(a + da)))
    return [path(poly_d(points) + " " + ring_d(48, 48, 12), solid=True, width=6, evenodd=True)]


def letter_a(x, y, w, h):
    return [line((x, y + h), (x + w / 2, y), (x + w, y + h)),
            line((x + w * 0.22, y + h * 0.64), (x + w * 0.78, y + h * 0.64))]


def letter_d(x, y, w, h):
    r = h / 2
    return [path(f"M{fmt(x)} {fmt(y)} H{fmt(x + w - r)} A{fmt(r)} {fmt(r)} 0 0 1 {fmt(x + w - r)} "
                 f"{fmt(y + h)} H{fmt(x)} Z")]


def tile(x, y, s):
    return rect(x, y, s, s, 6, solid=True)


ICON_SET = {
    "brush": lambda: [group("rotate(45 48 48)",
                            rect(43, 2, 10, 38, 5, solid=True, width=0),
                            rect(37, 42, 22, 14, 3, solid=True, width=0),
                            path("M37 60 H59 V66 C59 78 54 88 40 94 C43 86 37 80 37 70 Z",
                                 solid=True, width=4))],
    "bucket": lambda: [group("rotate(40 42 48)",
                             path("M14 34 H66 L60 76 C59 80 56 82 52 82 H28 C24 82 21 80 20 76 Z"),
                             path("M20 34 C20 8 60 8 60 34"),
                             path("M14 34 H66 L64 48 H16 Z", solid=True)),
                       path("M80 46 C86 58 90 64 90 70 A10 10 0 0 1 70 70 C70 64 74 58 80 46 Z",
                            solid=True, width=0)],
    "palette": lambda: [path("M48 10 C24 10 8 28 8 48 C8 70 26 86 46 86 C54 86 56 80 53 75 "
                             "C50 69 54 64 60 64 H70 C80 64 88 58 88 46 C88 26 70 10 48 10 Z "
                             + ring_d(30, 36, 7) + " " + ring_d(50, 26, 7) + " "
                             + ring_d(70, 38, 7) + " " + ring_d(28, 60, 7),
                             solid=True, width=0, evenodd=True)],
    "zoom_in": lambda: magnifier(line((30, 42), (54, 42)), line((42, 30), (42, 54))),
    "zoom_out": lambda: magnifier(line((30, 42), (54, 42))),
    "zoom_center": lambda: [path("M12 30 V20 C12 16 16 12 20 12 H30"),
                            path("M66 12 H76 C80 12 84 16 84 20 V30"),
                            path("M84 66 V76 C84 80 80 84 76 84 H66"),
                            path("M30 84 H20 C16 84 12 80 12 76 V66"),
                            circle(48, 48, 14), circle(48, 48, 5, solid=True, width=0)],
    "view": eye,
    "no_view": lambda: [slashed(*eye())],
    "reset": lambda: [path(arc(48, 50, 30, 200, 500 - 35)),
                      polygon((6, 38), (34, 38), (16, 60), width=6)],
    "home": lambda: [path("M10 46 L48 14 L86 46"),
                     path("M22 40 V78 C22 82 24 84 28 84 H40 V62 H56 V84 H68 C72 84 74 82 74 78 V40 "
                          "L48 18 Z", solid=True)],
    "settings": gear,
    "user": lambda: user_body(),
    "user_on": lambda: [cut_out(ring_d(74, 24, 23), *user_body()), check_badge(74, 24, 15)],
    "ranking": lambda: [rect(12, 56, 20, 28, 3, solid=True), rect(38, 40, 20, 44, 3, solid=True),
                        rect(64, 64, 20, 20, 3, solid=True),
                        polygon(*star_points(48, 18, 13, 5.5), width=4)],
    "rate": lambda: [polygon(*star_points(48, 51, 40, 17))],
    "share": lambda: [line((68, 22), (26, 48), (68, 74)),
                      circle(68, 22, 12, solid=True, width=0), circle(26, 48, 12, solid=True, width=0),
                      circle(68, 74, 12, solid=True, width=0)],
    "sound_on": lambda: speaker() + [path(arc(46, 48, 18, -50, 50)), path(arc(46, 48, 34, -50, 50))],
    "sound_off": lambda: speaker() + [line((62, 36), (84, 60)), line((84, 36), (62, 60))],
    "music": lambda: [path("M34 70 V22 L80 12 V60"), line((34, 34), (80, 24)),
                      path("M16 72 C16 64 24 60 32 62 C38 64 40 70 38 76 C34 84 16 84 16 72 Z",
                           solid=True),
                      path("M62 62 C62 54 70 50 78 52 C84 54 86 60 84 66 C80 74 62 74 62 62 Z",
                           solid=True)],
    "vibrate_on": lambda: phone() + [line((20, 30), (14, 38), (20, 48), (14, 58), (20, 66)),
                                     line((76, 30), (82, 38), (76, 48), (82, 58), (76, 66))],
    "vibrate_off": lambda: [slashed(*phone())],
    "close": lambda: [line((22, 22), (74, 74), width=BOLD), line((74, 22), (22, 74), width=BOLD)],
    "back": lambda: [line((80, 48), (18, 48), width=BOLD), line((42, 22), (16, 48), (42, 74), width=BOLD)],
    "search": lambda: magnifier(),
    "write": lambda: [group("rotate(45 48 48)", rect(38, 4, 20, 12, 4, solid=True),
                            path("M38 24 H58 V62 L48 78 L38 62 Z", solid=True)),
                      line((50, 86), (84, 86))],
    "msg_alert": lambda: [path("M48 12 L88 80 H8 Z"), line((48, 38), (48, 56)),
                          circle(48, 68, 5, solid=True, width=0)],
    "msg_error": lambda: [circle(48, 48, 38), line((35, 35), (61, 61)), line((61, 35), (35, 61))],
    "msg_success": lambda: [circle(48, 48, 38), line((31, 49), (43, 61), (65, 36))],
    "msg_question": lambda: [circle(48, 48, 38),
                             path("M36 38 C36 30 42 26 48 26 C55 26 60 31 60 37 C60 46 48 46 48 55"),
                             circle(48, 68, 5, solid=True, width=0)],
    "lost_internet": lambda: [slashed(*wifi())],
    "bug": lambda: [path("M30 46 C30 32 66 32 66 46 V60 C66 74 58 84 48 84 C38 84 30 74 30 60 Z",
                         solid=True),
                    path("M36 30 C36 20 60 20 60 30 Z", solid=True),
                    line((36, 14), (40, 22)), line((60, 14), (56, 22)),
                    line((30, 52), (14, 48)), line((66, 52), (82, 48)),
                    line((30, 66), (14, 72)), line((66, 66), (82, 72)),
                    line((32, 38), (20, 30)), line((64, 38), (76, 30))],
    "gamepad": lambda: gamepad_body(),
    "gamepad_on": lambda: [cut_out(ring_d(74, 24, 23), *gamepad_body()), check_badge(74, 24, 15)],
    "gamepad_off": lambda: [slashed(*gamepad_body())],
    "d_pad": lambda: [polygon((36, 10), (60, 10), (60, 36), (86, 36), (86, 60), (60, 60), (60, 86),
                              (36, 86), (36, 60), (10, 60), (10, 36), (36, 36), solid=False),
                      polygon((48, 19), (55, 28), (41, 28), width=4),
                      polygon((48, 77), (41, 68), (55, 68), width=4),
                      polygon((19, 48), (28, 41), (28, 55), width=4),
                      polygon((77, 48), (68, 55), (68, 41), width=4)],
    "app": lambda: [rect(12, 16, 72, 64, 10),
                    path("M12 26 C12 20 16 16 22 16 H74 C80 16 84 20 84 26 V34 H12 Z "
                         + ring_d(25, 25, 4) + " " + ring_d(38, 25, 4) + " " + ring_d(51, 25, 4),
                         solid=True, width=0, evenodd=True),
                    rect(26, 48, 44, 8, 4, solid=True, width=0), rect(26, 62, 28, 8, 4, solid=True, width=0)],
    "game": lambda: [rect(14, 70, 68, 14, 5, solid=True), line((48, 70), (48, 34)),
                     circle(48, 24, 13, solid=True), rect(62, 62, 14, 6, 3, solid=True, width=4)],
    "all_category": lambda: [tile(16, 16, 24), tile(56, 16, 24), tile(16, 56, 24), tile(56, 56, 24)],
    "ads": lambda: [rect(8, 20, 80, 56, 12)] + letter_a(22, 36, 22, 26) + letter_d(52, 36, 22, 26),
    "delete_data": lambda: [line((12, 26), (84, 26)), path("M36 26 V18 C36 15 38 13 41 13 H55 "
                                                           "C58 13 60 15 60 18 V26"),
                            path("M20 26 L24 78 C24 82 28 86 32 86 H64 C68 86 72 82 72 78 L76 26"),
                            line((40, 40), (40, 70)), line((56, 40), (56, 70))],
    "more_app": lambda: [tile(16, 16, 24), tile(56, 16, 24), tile(16, 56, 24),
                         line((68, 56), (68, 80)), line((56, 68), (80, 68))],
    "language": lambda: [circle(48, 48, 38), path("M48 10 C30 30 30 66 48 86 C66 66 66 30 48 10"),
                         line((10, 48), (86, 48)), path("M18 28 C36 34 60 34 78 28"),
                         path("M18 68 C36 62 60 62 78 68")],
    "play": lambda: [polygon((30, 16), (80, 48), (30, 80))],
    "pause": lambda: [rect(24, 16, 16, 64, 4, solid=True), rect(56, 16, 16, 64, 4, solid=True)],
    "stop": lambda: [rect(22, 22, 52, 52, 6, solid=True)],
    "waiting": lambda: [circle(48, 48, 36), line((48, 26), (48, 48), (64, 58))],
    "plus": lambda: [line((18, 48), (78, 48), width=BOLD), line((48, 18), (48, 78), width=BOLD)],
    "minus": lambda: [line((18, 48), (78, 48), width=BOLD)],
    "user_add": lambda: [circle(40, 30, 16, solid=True),
                         path("M8 84 C8 64 24 56 40 56 C52 56 62 60 66 68 V84 Z", solid=True),
                         line((80, 50), (80, 82)), line((64, 66), (96 - 8, 66))],
    "lock": lambda: [path("M30 44 V30 C30 18 38 12 48 12 C58 12 66 18 66 30 V44"),
                     cut_out("M44 60 H52 V72 H44 Z", rect(18, 44, 60, 42, 8, solid=True))],
    # The shackle lifted out of the body on the right: the grown-up gate turned off.
    "lock_open": lambda: [path("M30 44 V26 C30 14 38 8 48 8 C58 8 66 14 66 26 V30"),
                          cut_out("M44 60 H52 V72 H44 Z", rect(18, 44, 60, 42, 8, solid=True))],
    "logout": lambda: [path("M50 14 H22 C18 14 16 16 16 20 V76 C16 80 18 82 22 82 H50"),
                       line((40, 48), (84, 48)), line((68, 32), (84, 48), (68, 64))],
    "undo": lambda: [path("M26 40 H60 C74 40 84 50 84 62 C84 74 74 84 60 84 H40"),
                     polygon((10, 40), (32, 22), (32, 58), width=4)],
    "redo": lambda: [path("M70 40 H36 C22 40 12 50 12 62 C12 74 22 84 36 84 H56"),
                     polygon((86, 40), (64, 22), (64, 58), width=4)],
    "replay": lambda: [path(arc(48, 48, 36, 240, 240 + 300)),
                       polygon((40, 34), (64, 48), (40, 62), width=4),
                       polygon((14, 10), (14, 34), (36, 26), width=4)],
    "done": lambda: [line((18, 50), (38, 70), (78, 26), width=BOLD)],
    "save": lambda: [path("M14 58 V74 C14 79 17 82 22 82 H74 C79 82 82 79 82 74 V58"),
                     line((48, 12), (48, 60)), line((30, 43), (48, 61), (66, 43))],
    "print": lambda: [path("M28 34 V12 H68 V34"),
                      path("M28 70 H18 C14 70 12 68 12 64 V40 C12 36 14 34 18 34 H78 C82 34 84 36 84 40 "
                           "V64 C84 68 82 70 78 70 H68"),
                      rect(28, 56, 40, 28),
                      line((38, 66), (58, 66)), line((38, 76), (52, 76))],
    "hint": lambda: [path("M48 10 C31 10 20 23 20 38 C20 50 28 56 34 64 V70 H62 V64 C68 56 76 50 76 38 "
                          "C76 23 65 10 48 10 Z"),
                     line((38, 80), (58, 80)), line((42, 88), (54, 88))],
    "camera": lambda: [cut_out(ring_d(48, 52, 17),
                               path("M12 34 C12 30 14 28 18 28 H30 L36 18 H60 L66 28 H78 C82 28 84 30 84 34 "
                                    "V76 C84 80 82 82 78 82 H18 C14 82 12 80 12 76 Z", solid=True)),
                       circle(48, 52, 9, solid=True)],
    "brightness": lambda: [circle(48, 48, 16, solid=True)]
                          + [line((48 + 28 * c, 48 + 28 * s), (48 + 38 * c, 48 + 38 * s))
                             for c, s in ((1, 0), (0.7071, 0.7071), (0, 1), (-0.7071, 0.7071),
                                          (-1, 0), (-0.7071, -0.7071), (0, -1), (0.7071, -0.7071))],
    "saturation": lambda: [circle(48, 48, 36),
                           path("M48 12 A36 36 0 0 0 48 84 Z", solid=True, width=0)],
    "tint": lambda: [path("M48 10 C60 30 76 46 76 62 A28 28 0 0 1 20 62 C20 46 36 30 48 10 Z",
                          solid=True)],
}


def svg(items):
    body = "\n  ".join(i for i in items if i)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n'
            f'<g fill="none" stroke="{WHITE}" stroke-width="{LINE}" stroke-linecap="round" '
            f'stroke-linejoin="round">\n  {body}\n</g>\n</svg>\n')


def main(names):
    os.makedirs(ICONS, exist_ok=True)
    for name, draw in ICON_SET.items():
        if names and name not in names:
            continue
        with open(os.path.join(ICONS, name + ".svg"), "w") as f:
            f.write(svg(draw()))
    print(f"{len(ICON_SET)} icons in {os.path.normpath(ICONS)}")


if __name__ == "__main__":
    main(sys.argv[1:])
