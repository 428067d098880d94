from svgkit import *

pic = Picture("Dinosaur", "paint")
pic.shape(frame())
pic.shape(circle(520, 130, 62))                                        # sun
pic.shape(cloud(280, 180, 150, 62))                                    # volcano smoke
pic.shape(cloud(170, 100, 190, 76))
pic.shape(blob([(-40, 800), (110, 480), (180, 345), (300, 345), (370, 480), (520, 800)],
                tension=0.3, clip=True))                                # volcano
pic.shape(blob([(175, 345), (305, 345), (312, 385), (290, 410), (268, 380), (245, 440), (222, 385),
                 (196, 415), (172, 385)], tension=0.5))                 # lava
pic.shape(wave_top_ground([(0, 760), (300, 740), (650, 770), (1000, 745)]))  # ground

pic.shape(strip([(900, 800), (880, 620), (830, 470)], 52, 38, round_end=False))  # palm trunk
for length, angle in ((150, 190), (140, 235), (140, 290), (150, 340), (120, 20)):
    pic.shape(petal(830, 465, length, 70, angle))                      # palm leaves
pic.shape(circle(820, 490, 26))                                        # coconuts
pic.shape(circle(858, 498, 24))

for x in (345, 570):
    pic.shape(rect(x, 640, 70, 190, 32))                               # far legs
pic.shape(strip([(330, 660), (200, 720), (110, 700), (60, 640)], 120, 26))  # tail
pic.shape(strip([(610, 600), (660, 460), (680, 320), (700, 230)], 110, 84, round_end=False))  # neck
pic.shape(ellipse(480, 620, 220, 150))                                  # body
pic.shape(ellipse(740, 215, 95, 72, angle=-8))                          # head
pic.ink(ellipse(760, 190, 12, 18))
pic.ink(circle(764, 183, 5), fill="#fff")
pic.curve([(745, 248), (790, 262), (826, 236)])
pic.ink(circle(812, 200, 6))
for x in (395, 600):
    pic.shape(rect(x, 680, 80, 180, 36))                               # near legs
    for k in (-1, 0, 1):
        pic.curve([(x + 40 + k * 20, 840), (x + 40 + k * 20, 858)])
for x, y, r in ((360, 580, 30), (440, 540, 38), (530, 540, 30), (470, 620, 26)):
    pic.shape(circle(x, y, r))                                         # spots
pic.curve([(300, 620), (420, 700), (540, 720), (640, 680)])

for x, y in ((180, 880), (280, 900)):
    pic.shape(ellipse(x, y, 46, 60))                                   # eggs
pic.lines([(234, 890), (252, 876), (266, 896), (284, 880), (300, 898), (326, 886)])
