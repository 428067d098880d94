from svgkit import *

pic = Picture("Ice cream", "pour")
pic.region(frame())                                                     # wall
for x, y, size in ((170, 250, 150), (840, 560, 130)):
    pic.region(heart(x, y, size))                                       # hearts
for x, y, r in ((830, 200, 56), (170, 640, 48)):
    pic.region(star(x, y, r, r * 0.5, rounded=True))                     # stars
CONE = [(330, 560), (670, 560), (500, 930)]
pic.region(poly(CONE))                                                  # cone
for k in range(-6, 7):
    for slope in (1, -1):
        x = 500 + 70 * k
        part = clip_segment((x - slope * 200, 460), (x + slope * 200, 960), CONE)
        if part:
            pic.lines(list(part))
pic.region(strip([(610, 360), (680, 230)], 50, 50, round_end=False))      # wafer
pic.region(blob([(320, 560), (300, 490), (360, 420), (500, 400), (640, 420), (700, 490), (680, 560),
                 (630, 590), (600, 555), (560, 600), (510, 565), (460, 605), (410, 560), (360, 600)],
                tension=0.8))                                           # bottom scoop
pic.region(blob([(360, 440), (370, 360), (440, 310), (560, 310), (630, 360), (640, 440),
                 (500, 470)]))                                          # middle scoop
pic.region(blob([(400, 330), (410, 260), (500, 215), (590, 260), (600, 330), (500, 350)]))  # top scoop
pic.region(circle(500, 185, 44))                                        # cherry
pic.curve([(510, 142), (525, 105), (560, 80)], width=OUTLINE)
pic.curve([(480, 168), (488, 158), (500, 155)])
for (x, y), a in zip(((440, 380), (520, 350), (590, 390), (470, 420), (400, 410), (560, 430)),
                     (30, -20, 60, -50, 10, 80)):
    pic.ink(ellipse(x, y, 14, 5, angle=a))
