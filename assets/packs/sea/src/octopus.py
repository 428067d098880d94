import math
from svgkit import *

pic = Picture("Octopus", "pour")
pic.region(frame())                                                     # water
pic.region(wave_top_ground([(0, 860), (250, 840), (500, 870), (750, 845), (1000, 860)]))  # sand
pic.region(blob([(60, 870), (110, 800), (200, 790), (250, 870)], tension=0.8))  # rock
pic.region(strip([(880, 870), (860, 760), (900, 660), (870, 560)], 56, 24))  # seaweed
# Eight arms fan out below the head, each curling at its tip.
arms = [(-3.2, 1), (-2.2, 1), (-1.2, -1), (-0.4, 1), (0.4, -1), (1.2, 1), (2.2, -1), (3.2, -1)]
for spread, curl in arms:
    x0 = 500 + spread * 40
    x1 = 500 + spread * 105
    pic.region(strip([(x0, 520), (x0 + spread * 30, 650), (x1, 760), (x1 + curl * 50, 800)], 70, 36))
pic.region(blob([(500, 170), (640, 210), (700, 340), (680, 480), (600, 560), (500, 575),
                 (400, 560), (320, 480), (300, 340), (360, 210)]))      # head
for x in (440, 560):
    pic.region(ellipse(x, 420, 42, 50))                                 # eyes
    pic.ink(circle(x + 5, 428, 22))
    pic.ink(circle(x + 12, 418, 7), fill="#fff")
pic.curve([(460, 500), (500, 525), (540, 500)])
for x, y, r in ((620, 290, 30), (390, 290, 24), (520, 250, 22)):
    pic.region(circle(x, y, r + 8))                                     # spots
for cx, cy, r in ((160, 300, 40), (230, 170, 30), (130, 110, 26)):
    pic.region(circle(cx, cy, r))                                       # bubbles
    pic.curve([(cx - r * 0.55, cy - r * 0.1), (cx - r * 0.4, cy - r * 0.45), (cx - r * 0.1, cy - r * 0.58)])
