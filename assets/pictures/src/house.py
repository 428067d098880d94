from svgkit import *

pic = Picture("House", "pour")
pic.region(frame())                                                     # sky
pic.region(circle(165, 170, 58))                                        # sun
for a in range(0, 360, 45):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    pic.lines([(165 + 80 * c, 170 + 80 * s), (165 + 104 * c, 170 + 104 * s)])
pic.region(cloud(400, 125, 210, 84))                                    # clouds
pic.region(cloud(860, 125, 180, 72))
pic.region(wave_top_ground([(0, 640), (250, 600), (560, 650), (800, 590), (1000, 630)]))  # hills
for xs in ((0, 64, 127, 190), (650, 694, 738, 780), (870, 924, 980)):  # none behind the trunk
    for x0, x1 in zip(xs, xs[1:]):
        m = (x0 + x1) / 2
        pic.region(poly([(x0, 830), (x0, 680), (m, 648), (x1, 680), (x1, 830)], clip=True))  # fence
pic.region(blob([(768, 830), (778, 700), (790, 560), (800, 480), (850, 480), (860, 560), (872, 700), (882, 830)], tension=0.4))  # tree trunk
pic.region(cloud(800, 390, 240, 270, flat=False))                       # tree top
for x, y in ((740, 350), (860, 420), (790, 465), (850, 300)):
    pic.region(circle(x, y, 26))                                        # apples
    pic.curve([(x + 2, y - 24), (x + 6, y - 40)])

pic.region(rect(520, 250, 80, 160))                                     # chimney
for x, y, r in ((585, 205, 26), (620, 150, 34), (668, 88, 40)):
    pic.region(circle(x, y, r))                                         # smoke
pic.region(blob([(140, 460), (420, 215), (700, 460)], tension=0.12))    # roof
for y, x0, x1 in ((330, 330, 510), (400, 250, 590)):
    pic.curve([(x0, y), (x1, y)])
pic.region(circle(420, 355, 48))                                        # attic window
pic.lines([(420, 307), (420, 403)], width=OUTLINE)
pic.lines([(372, 355), (468, 355)], width=OUTLINE)
pic.region(rect(190, 440, 460, 370))                                    # wall
pic.region(path_shape(Path().move((370, 800)).line((370, 640)).curve((370, 580), (470, 580), (470, 640))
                      .line((470, 800)).close()))                        # door
pic.ink(circle(450, 720, 10))
for x in (235, 505):
    for sx in (x - 52, x + 106):
        pic.region(rect(sx, 500, 46, 124, 8))                           # shutters
    for dx in (0, 50):
        for dy in (0, 62):
            pic.region(rect(x + dx, 500 + dy, 50, 62))                  # window panes
    pic.region(rect(x - 20, 624, 140, 40, 12))                          # window sills

pic.region(wave_top_ground([(0, 790), (300, 800), (600, 785), (1000, 800)]))  # grass
pic.region(path_shape(Path().move((380, 795)).line((460, 795)).curve((470, 860), (560, 900), (600, 1010))
                      .line((300, 1010)).curve((340, 900), (380, 860), (380, 795)).close(), clip=True))  # path
for x, y in ((110, 850), (225, 880), (770, 880), (885, 850)):
    pic.curve([(x, y + 30), (x - 5, y + 62), (x + 3, y + 92)], width=OUTLINE)
    pic.region(flower(x, y, 66))                                        # flowers
    pic.region(circle(x, y, 24))                                        # flower middles
