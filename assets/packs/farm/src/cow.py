from svgkit import *

pic = Picture("Cow", "pour")
pic.region(frame())                                                     # sky
pic.region(circle(170, 170, 80))                                        # sun
pic.region(cloud(640, 150, 220, 80))                                    # cloud
pic.region(wave_top_ground([(0, 640), (250, 620), (520, 650), (780, 615), (1000, 640)]))  # meadow
pic.region(strip([(300, 500), (225, 560), (210, 680)], 40, 36, round_end=False))  # tail
pic.region(blob([(210, 660), (240, 700), (220, 745), (185, 745), (170, 700)], tension=0.8))  # tail tuft
for x in (330, 580):
    pic.region(rect(x, 600, 62, 170, 26))                               # far legs
    pic.region(rect(x, 770, 62, 50, 18))                                # hooves
pic.region(rect(270, 400, 460, 250, 110))                               # body
pic.region(blob([(330, 430), (430, 420), (450, 500), (380, 560), (310, 520)], tension=0.8))  # spots
pic.region(blob([(520, 520), (620, 500), (660, 580), (590, 630), (510, 600)], tension=0.8))
pic.region(blob([(470, 640), (560, 640), (545, 700), (485, 700)], tension=0.7))  # udder
for x in (390, 640):
    pic.region(rect(x, 620, 66, 170, 28))                               # near legs
    pic.region(rect(x, 790, 66, 50, 18))                                # hooves
for side in (-1, 1):
    pic.region(petal(750 + side * 40, 300, 70, 44, -90 + side * 40))    # horns
    pic.region(petal(750 + side * 75, 345, 95, 58, 195 if side < 0 else -15))  # ears
pic.region(blob([(750, 275), (830, 300), (850, 390), (820, 470), (680, 470), (650, 390), (670, 300)]))  # head
pic.region(ellipse(750, 470, 95, 60))                                   # muzzle
for x in (715, 785):
    pic.ink(ellipse(x, 470, 11, 16))                                    # nostrils
    pic.ink(circle(x, 370, 17))                                         # eyes
    pic.ink(circle(x + 6, 364, 5), fill="#fff")
pic.curve([(720, 505), (750, 515), (780, 505)])
for x, y in ((120, 900), (300, 930), (860, 880), (900, 740)):
    pic.curve([(x - 18, y), (x - 8, y - 30), (x, y)])                   # grass
    pic.curve([(x, y), (x + 10, y - 34), (x + 18, y)])
