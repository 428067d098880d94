from svgkit import *

pic = Picture("Fish", "pour")
pic.region(frame())                                                     # water
pic.region(wave_top_ground([(0, 830), (200, 810), (450, 840), (700, 815), (1000, 835)]))  # sand
pic.region(strip([(150, 850), (110, 740), (170, 640), (110, 540), (160, 430), (130, 360)], 70, 20))  # seaweed
pic.region(strip([(250, 850), (280, 770), (235, 700), (270, 630)], 56, 18))  # seaweed
pic.region(strip([(860, 850), (900, 760), (845, 670), (890, 580), (860, 520)], 66, 20))  # seaweed
pic.region(blob([(330, 480), (170, 350), (150, 400), (190, 480), (150, 560), (170, 610)],
                tension=0.7))                                           # tail
pic.region(blob([(410, 390), (440, 300), (520, 250), (610, 270), (660, 370)], tension=0.8))  # top fin
pic.region(blob([(470, 600), (500, 690), (580, 700), (600, 600)], tension=0.8))  # bottom fin
body = [(300, 480), (380, 385), (520, 335), (680, 350), (790, 420), (820, 480), (790, 540),
        (680, 610), (520, 625), (380, 575)]
pic.region(blob(body))                                                  # body
pic.curve([(640, 360), (610, 480), (640, 605)], width=OUTLINE)
for x, y in ((470, 430), (470, 530), (540, 480), (400, 480)):
    pic.curve([(x - 25, y - 30), (x, y), (x - 25, y + 30)])
pic.region(petal(600, 500, 130, 70, 150))                               # side fin
pic.region(circle(720, 445, 38))                                        # eye
pic.ink(circle(730, 448, 17))
pic.ink(circle(736, 441, 6), fill="#fff")
pic.curve([(760, 520), (785, 530), (805, 515)])
for cx, cy, r in ((850, 330, 38), (800, 215, 30), (880, 130, 24)):
    pic.region(circle(cx, cy, r))                                       # bubbles
    pic.curve([(cx - r * 0.55, cy - r * 0.1), (cx - r * 0.4, cy - r * 0.45), (cx - r * 0.1, cy - r * 0.58)])
