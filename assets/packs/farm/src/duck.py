from svgkit import *

pic = Picture("Duck", "pour")
pic.region(frame())                                                     # sky
pic.region(circle(160, 160, 70))                                        # sun
pic.region(cloud(700, 170, 230, 85))                                    # cloud
pic.region(wave_top_ground([(0, 560), (300, 540), (700, 565), (1000, 545)]))  # bank
pic.region(wave_top_ground([(0, 660), (200, 640), (400, 665), (600, 640), (800, 665), (1000, 645)]))  # pond
for x, y in ((150, 820), (820, 880), (300, 930)):
    pic.curve([(x - 60, y), (x - 30, y - 14), (x, y), (x + 30, y - 14), (x + 60, y)])  # ripples
for x in (80, 170):
    pic.region(strip([(x, 680), (x + 6, 470)], 40, 40, round_end=False))   # reed stems
    pic.region(rect(x - 14, 400, 48, 110, 24))                          # reed heads
pic.region(blob([(300, 600), (380, 500), (560, 490), (700, 540), (780, 500), (760, 620),
                 (650, 720), (420, 730), (310, 690)], tension=0.9))     # body
pic.region(blob([(420, 560), (560, 545), (640, 600), (560, 660), (440, 640)], tension=0.8))  # wing
pic.curve([(480, 590), (580, 600)])
pic.region(strip([(360, 560), (345, 470), (380, 400)], 90, 80, round_end=False))  # neck
pic.region(circle(390, 330, 105))                                       # head
pic.region(blob([(300, 330), (200, 340), (180, 375), (300, 385)], tension=0.5))  # beak
pic.curve([(195, 362), (295, 362)])
pic.ink(circle(380, 300, 17))                                           # eye
pic.ink(circle(386, 294, 6), fill="#fff")
pic.region(ellipse(870, 770, 95, 50))                                   # lily pad
pic.region(flower(870, 745, 40, petals=6))                              # water lily
