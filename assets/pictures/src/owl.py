from svgkit import *

pic = Picture("Owl", "pour")
pic.region(frame())                                                     # night sky
pic.region(circle(800, 190, 105))                                       # moon
pic.region(circle(760, 160, 26))                                        # craters
pic.region(circle(835, 235, 20))
for x, y, r in ((140, 150, 46), (215, 330, 38), (110, 560, 36), (880, 470, 38), (600, 925, 40)):
    pic.region(star(x, y, r, r * 0.5, rounded=True))                     # stars
for x, y in ((260, 110), (560, 90), (930, 360), (90, 380), (300, 900), (860, 900)):
    pic.ink(circle(x, y, 7))

pic.region(strip([(-20, 815), (300, 790), (650, 800), (1020, 760)], 86, 62, round_end=False, clip=True))  # branch
pic.region(strip([(760, 785), (820, 700), (900, 660)], 40, 28))          # twig
for x, y, length, angle in ((900, 660, 110, -50), (860, 690, 100, 40)):
    pic.region(petal(x, y, length, 60, angle))                          # leaves

pic.region(blob([(470, 360), (590, 400), (650, 540), (635, 690), (560, 790), (470, 805),
                 (380, 790), (305, 690), (290, 540), (350, 400)]))       # body
pic.region(ellipse(470, 630, 115, 150))                                 # belly
for row, y in enumerate((545, 610, 675, 740)):
    for k in range(3 - row % 2):
        x = 470 + (k - (2 - row % 2) / 2) * 62
        pic.curve([(x - 20, y), (x, y + 16), (x + 20, y)])
for side in (-1, 1):
    pic.region(blob([(470 + side * 150, 440), (470 + side * 205, 530), (470 + side * 200, 650),
                     (470 + side * 150, 720), (470 + side * 115, 620), (470 + side * 120, 500)],
                    tension=0.8))                                       # wings
pic.region(blob([(470, 215), (560, 205), (640, 130), (660, 250), (650, 340), (590, 440),
                 (470, 465), (350, 440), (290, 340), (280, 250), (300, 130), (380, 205)],
                tension=0.7))                                           # head
for x in (395, 545):
    pic.region(circle(x, 320, 78))                                      # eye discs
for x in (405, 535):
    pic.region(circle(x, 325, 46))                                      # eyes
    pic.ink(circle(x + 10, 332, 22))
    pic.ink(circle(x + 16, 324, 7), fill="#fff")
pic.region(blob([(445, 385), (495, 385), (470, 440)], tension=0.4))      # beak
for x in (420, 520):
    pic.region(poly(circles_outline(x, 800, [(x - 26, 800, 22), (x, 808, 24), (x + 26, 800, 22)])))  # feet
