from svgkit import *

pic = Picture("Rocket", "pour")

# The rocket is drawn upright around (0, 0), then turned and moved to fly up to the right.
CENTRE, TURN = (470, 505), 30


def place(points):
    return rotate_points(moved(points, *CENTRE), *CENTRE, TURN)


def at(x, y):
    return place([(x, y)])[0]


side = catmull([(0, -300), (62, -228), (102, -120), (113, 0), (106, 120), (88, 230)], steps=10)


def half_width(y):
    for (x0, y0), (x1, y1) in zip(side, side[1:]):
        if y0 <= y <= y1:
            return x0 + (x1 - x0) * (y - y0) / ((y1 - y0) or 1)
    return side[-1][0]


def seam(y, dip, right_to_left):
    w = half_width(y)
    xs = [w - 2 * w * k / 16 for k in range(17)]
    if not right_to_left:
        xs.reverse()
    return [(x, y + dip * (1 - (x / w) ** 2)) for x in xs]


def band(y0, y1, dip=22):
    """The part of the hull between two heights, its ends bent as round bands on a tube."""
    right = [(half_width(y0), y0)] + [p for p in side if y0 < p[1] < y1] + [(half_width(y1), y1)]
    left = [(-x, y) for x, y in reversed(right)]
    top = seam(y0, dip, False)[1:-1] if y0 > side[0][1] else []
    return poly(place(top + right + seam(y1, dip, True)[1:-1] + left))


pic.region(frame())                                                     # night sky
for x, y, r, a in ((860, 150, 52, -10), (640, 110, 40, 8), (880, 480, 44, 14), (110, 560, 44, -6),
                   (330, 380, 36, 20), (700, 620, 38, -14)):
    pic.region(star(x, y, r, r * 0.5, rotation=-90 + a, rounded=True))  # stars
for x, y in ((520, 200), (780, 300), (200, 440), (930, 640), (600, 880), (90, 760), (400, 80)):
    pic.ink(circle(x, y, 7))

# A planet with a ring around it.
px, py, pr, tilt = 240, 240, 105, -18
ring = dict(rx=190, ry=72, rx_in=140, ry_in=30)


def ring_half(front):
    a0, a1 = (0, 180) if front else (180, 360)
    outer = arc_points(px, py, ring["rx"], ring["ry"], a0, a1, 32)
    inner = arc_points(px, py, ring["rx_in"], ring["ry_in"], a1, a0, 32)
    return poly(rotate_points(outer + inner, px, py, tilt))


pic.region(ring_half(front=False))                                      # ring, back
pic.region(circle(px, py, pr))                                          # planet
pic.region(ellipse(px - 38, py - 40, 32, 20, angle=tilt))               # spots
pic.region(ellipse(px + 44, py - 4, 30, 20, angle=tilt))
pic.region(ring_half(front=True))                                       # ring, front

# A moon with craters.
pic.region(circle(810, 805, 105))                                       # moon
for x, y, r in ((770, 760, 30), (860, 835, 24), (790, 870, 20)):
    pic.region(circle(x, y, r))                                         # craters

# Flames and smoke behind the rocket.
for x, y, w, h in ((150, 870, 190, 120), (300, 912, 170, 96), (100, 760, 120, 100)):
    pic.region(cloud(x, y, w, h))                                       # smoke
pic.region(blob(place([(-78, 250), (-95, 340), (-45, 420), (0, 500), (45, 420), (95, 340),
                       (78, 250)]), tension=0.9))                       # flame
pic.region(blob(place([(-40, 260), (-48, 330), (0, 420), (48, 330), (40, 260)]), tension=0.9))  # flame, inside
pic.region(poly(place([(-62, 220), (62, 220), (80, 282), (-80, 282)])))  # nozzle
for s in (1, -1):
    pic.region(blob(place([(s * 90, 40), (s * 175, 130), (s * 200, 250), (s * 190, 292),
                           (s * 150, 262), (s * 90, 215)]), tension=0.55))  # fins
pic.region(band(-300, -140))                                            # nose
pic.region(band(-140, 140))                                             # hull
pic.region(band(140, 232))                                              # engine
pic.region(path_shape(smooth_path(place([(-24, 160), (0, 148), (24, 160), (26, 280), (0, 300),
                                         (-26, 280)]), tension=0.6)))   # middle fin
pic.region(circle(*at(0, -50), 58))                                     # window
pic.curve(place([(-32, -62), (-24, -84), (-6, -94)]))
pic.region(circle(*at(0, 64), 30))                                      # little window
for y in (-12, 12):
    pic.ink(circle(*at(-half_width(y) + 26, y * 6 + 30), 7))            # rivets
    pic.ink(circle(*at(half_width(y) - 26, y * 6 + 30), 7))
