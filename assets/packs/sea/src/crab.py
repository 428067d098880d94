from svgkit import *

pic = Picture("Crab", "pour")
pic.region(frame())                                                     # sky
pic.region(circle(820, 150, 75))                                        # sun
pic.region(wave_top_ground([(0, 330), (250, 310), (500, 335), (750, 310), (1000, 330)]))  # sea
pic.region(wave_top_ground([(0, 450), (300, 430), (700, 460), (1000, 440)]))  # beach
for side in (-1, 1):
    for k in range(3):
        pic.region(strip([(500 + side * 150, 600 + k * 50), (500 + side * (290 + k * 15), 560 + k * 85),
                          (500 + side * (320 + k * 25), 650 + k * 105)], 46, 34))  # legs
    pic.region(strip([(500 + side * 150, 560), (500 + side * 240, 480), (500 + side * 250, 420)],
                     46, 40, round_end=False))                          # arms
    cx = 500 + side * 260
    pic.region(blob([(cx - 90, 400), (cx - 40, 300), (cx + 50, 290), (cx + 95, 360), (cx + 10, 390),
                     (cx + 80, 420), (cx + 30, 480), (cx - 60, 470)], tension=0.8))  # claws
    pic.region(strip([(500 + side * 60, 540), (500 + side * 75, 440)], 30, 30, round_end=False))  # eye stalks
    pic.region(circle(500 + side * 75, 430, 42))                        # eyes
    pic.ink(circle(500 + side * 70, 435, 18))
    pic.ink(circle(500 + side * 64, 428, 6), fill="#fff")
pic.region(ellipse(500, 640, 200, 130))                                 # shell
pic.curve([(440, 660), (500, 690), (560, 660)])
for x, y in ((120, 900), (880, 910)):
    pic.region(blob([(x - 60, y + 30), (x - 40, y - 40), (x, y - 55), (x + 40, y - 40), (x + 60, y + 30)],
                    tension=0.7))                                       # shells on the sand
    pic.lines([(x, y + 30), (x, y - 45)])
    pic.lines([(x - 30, y + 30), (x - 22, y - 30)])
    pic.lines([(x + 30, y + 30), (x + 22, y - 30)])
