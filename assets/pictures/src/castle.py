from svgkit import *

pic = Picture("Castle", "paint")


def battlements(x, y, w, h, teeth):
    """A wall x..x+w from y down to y+h with `teeth` merlons along its top."""
    step = w / (2 * teeth - 1)
    top = []
    for k in range(2 * teeth - 1):
        up = y if k % 2 == 0 else y + 40
        top += [(x + k * step, up), (x + (k + 1) * step, up)]
    return poly(top + [(x + w, y + h), (x, y + h)])


def arch(x, y, w, h):
    """A door or window: straight sides, a round top, its bottom at y + h."""
    r = w / 2
    p = Path().move((x, y + h)).line((x, y + r)).curve((x, y + r * 0.45), (x + r * 0.45, y), (x + r, y))
    p.curve((x + w - r * 0.45, y), (x + w, y + r * 0.45), (x + w, y + r)).line((x + w, y + h)).close()
    return path_shape(p)


def flag(x, y):
    pic.lines([(x, y), (x, y - 90)], width=OUTLINE)
    pic.shape(blob([(x, y - 90), (x + 40, y - 96), (x + 80, y - 76), (x + 40, y - 62), (x, y - 56)],
                    tension=0.5))


pic.shape(frame())
pic.shape(cloud(375, 130, 160, 64))
pic.shape(cloud(665, 105, 150, 60))
pic.shape(wave_top_ground([(0, 700), (300, 660), (700, 690), (1000, 650)]))  # hills

for x in (150, 730):
    flag(x + 60, 200)
    pic.shape(poly([(x - 20, 330), (x + 60, 200), (x + 140, 330)]))     # tower roofs
    pic.shape(rect(x, 320, 120, 500))                                  # towers
    pic.shape(arch(x + 35, 400, 50, 80))
flag(500, 262)
pic.shape(battlements(360, 260, 280, 200, 4))                          # keep
pic.shape(circle(500, 370, 42))
pic.shape(battlements(270, 440, 460, 380, 6))                          # wall
for x in (310, 630):
    pic.shape(arch(x, 540, 60, 90))                                    # windows
pic.shape(arch(430, 620, 140, 200))                                    # gate
gate_x, gate_top, r = 500, 690, 70                                    # the gate's round top
for y in range(650, 820, 40):
    half = r if y >= gate_top else math.sqrt(r * r - (gate_top - y) ** 2)
    pic.lines([(gate_x - half + 2, y), (gate_x + half - 2, y)])
for x in range(465, 570, 35):
    top = gate_top - math.sqrt(r * r - (x - gate_x) ** 2)
    pic.lines([(x, top + 2), (x, 818)])
for x, y in ((330, 720), (680, 740), (205, 640), (795, 600), (340, 500), (665, 510), (420, 330), (582, 380), (210, 760)):
    pic.shape(rect(x - 28, y - 14, 56, 28, 4))                         # stones
pic.shape(path_shape(Path().move((430, 820)).line((570, 820)).curve((600, 900), (680, 950), (720, 1010))
                      .line((280, 1010)).curve((320, 950), (400, 900), (430, 820)).close(), clip=True))  # path
for x, y in ((120, 900), (880, 880), (820, 950)):
    pic.shape(flower(x, y, 40))
    pic.shape(circle(x, y, 14))
