from svgkit import *

pic = Picture("Turtle", "pour")
pic.region(frame())                                                     # water
pic.region(wave_top_ground([(0, 860), (300, 840), (650, 870), (1000, 850)]))  # sand
for x, y, a in ((330, 380, 225), (660, 380, -45), (330, 680, 135), (660, 680, 45)):
    pic.region(petal(x, y, 200, 110, a))                                # flippers
pic.region(blob([(230, 500), (110, 520), (230, 570)], tension=0.4))     # tail
pic.region(ellipse(780, 530, 120, 95))                                  # head
pic.ink(circle(820, 500, 18))                                           # eye
pic.ink(circle(826, 494, 6), fill="#fff")
pic.curve([(830, 575), (870, 565), (895, 540)])
pic.region(ellipse(490, 530, 280, 220))                                 # shell rim
pic.region(ellipse(490, 530, 230, 175))                                 # shell
# The shell's plates: a middle one and a ring around it.
pic.region(regular(490, 530, 85, 6, rotation=0))
import math
for k in range(6):
    a = math.radians(60 * k + 30)
    pic.lines([(490 + 74 * math.cos(a), 530 + 74 * math.sin(a)),
               (490 + 228 * math.cos(a), 530 + 172 * math.sin(a))])
for cx, cy, r in ((150, 200, 36), (220, 110, 28), (880, 180, 32)):
    pic.region(circle(cx, cy, r))                                       # bubbles
    pic.curve([(cx - r * 0.55, cy - r * 0.1), (cx - r * 0.4, cy - r * 0.45), (cx - r * 0.1, cy - r * 0.58)])
