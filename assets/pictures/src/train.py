from svgkit import *

pic = Picture("Train", "pour")
pic.region(frame())                                                     # sky
pic.region(circle(860, 150, 52))                                        # sun
for a in range(0, 360, 45):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    pic.lines([(860 + 72 * c, 150 + 72 * s), (860 + 94 * c, 150 + 94 * s)])
pic.region(cloud(190, 150, 220, 90))                                    # clouds
pic.region(cloud(430, 110, 150, 60))
pic.region(wave_top_ground([(0, 590), (220, 540), (520, 600), (760, 550), (1000, 580)]))  # hills
pic.region(wave_top_ground([(0, 780), (500, 775), (1000, 780)]))        # grass
pic.region(*[rect(x, 800, 60, 76, 8, clip=True) for x in range(40, 960, 110)])  # sleepers
for x, y in ((110, 935), (290, 950), (480, 930), (680, 950), (860, 935)):
    for dx, lean in ((-14, -10), (0, 0), (14, 10)):
        pic.curve([(x + dx, y + 18), (x + dx + lean, y - 12)])
pic.region(rect(0, 790, 1000, 42, clip=True))                           # rail

for x, y, w in ((800, 285, 110), (720, 215, 140), (600, 150, 170)):
    pic.region(cloud(x, y, w, w * 0.62, flat=False))                    # smoke

# The wagon, behind the engine.
pic.region(rect(360, 640, 80, 44, 12))                                  # coupling
pic.region(circle(165, 470, 62))                                        # balls
pic.region(circle(290, 485, 52))
pic.region(rect(70, 515, 300, 175, 18))                                 # wagon
pic.curve([(90, 560), (350, 560)])
for x in (145, 300):
    pic.region(circle(x, 734, 56))                                      # wagon wheels
    pic.region(circle(x, 734, 22))

# The engine.
pic.region(poly([(762, 475), (772, 372), (742, 335), (842, 335), (812, 372), (822, 475)]))  # chimney
pic.region(ellipse(650, 478, 44, 48))                                   # dome
pic.region(rect(585, 470, 285, 175, 60))                                # boiler
for x in (700, 772):
    pic.region(rect(x - 20, 462, 40, 190, 10))                          # boiler bands
pic.region(ellipse(866, 558, 42, 90))                                   # boiler front
pic.region(circle(890, 440, 30))                                        # lamp
pic.region(poly([(870, 650), (910, 650), (958, 770), (870, 770)]))      # cow catcher
pic.lines([(905, 680), (905, 770)])
pic.region(rect(410, 360, 220, 52, 22))                                 # cabin roof
pic.region(rect(430, 400, 180, 290, 12))                                # cabin
pic.region(rect(465, 435, 110, 105, 20))                                # cabin window
pic.region(rect(420, 640, 480, 70, 18))                                 # frame
for x, y, r, hub in ((515, 715, 75, 30), (690, 734, 56, 22), (810, 734, 56, 22)):
    pic.region(circle(x, y, r))                                         # wheels
    pic.region(circle(x, y, hub))
pins = [(515, 762), (690, 772), (810, 772)]                            # where the rod turns the wheels
pic.lines(pins, width=OUTLINE)
for x, y in pins:
    pic.ink(circle(x, y, 10))
