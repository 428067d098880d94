from svgkit import *

pic = Picture("Whale", "pour")
pic.region(frame())                                                     # sky
pic.region(cloud(220, 150, 220, 80))                                    # cloud
pic.region(circle(830, 140, 70))                                        # sun
pic.region(wave_top_ground([(0, 520), (150, 500), (300, 520), (450, 500), (600, 520), (750, 500),
                            (900, 520), (1000, 505)]))                  # sea
# The spout: three drops rising from the blowhole.
pic.region(strip([(480, 390), (490, 330), (470, 270)], 40, 80, round_end=False))  # spout
for x, y, r in ((400, 240, 40), (480, 190, 46), (570, 230, 40)):
    pic.region(blob([(x, y - r * 1.6), (x + r, y + r * 0.2), (x, y + r), (x - r, y + r * 0.2)]))  # drops
pic.region(blob([(760, 620), (870, 520), (930, 540), (880, 640), (930, 740), (870, 760)], tension=0.6))  # tail
pic.region(blob([(150, 620), (250, 430), (480, 370), (700, 440), (800, 620), (700, 760),
                 (450, 800), (230, 760)], tension=0.9))                 # body
pic.region(blob([(190, 660), (400, 700), (640, 690), (760, 650), (680, 760), (450, 795), (230, 750)],
                tension=0.8))                                           # belly
pic.region(petal(470, 680, 150, 80, 110))                               # flipper
pic.ink(circle(300, 570, 20))                                           # eye
pic.ink(circle(306, 564, 7), fill="#fff")
pic.curve([(190, 640), (240, 660), (300, 650)])
for x, y in ((100, 880), (860, 900), (520, 920)):
    pic.curve([(x - 60, y), (x - 30, y - 16), (x, y), (x + 30, y - 16), (x + 60, y)])  # waves
