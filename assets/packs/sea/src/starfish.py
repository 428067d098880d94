from svgkit import *

pic = Picture("Starfish", "pour")
pic.region(frame())                                                     # water
pic.region(wave_top_ground([(0, 620), (300, 600), (650, 630), (1000, 610)]))  # sand
pic.region(blob([(40, 640), (120, 520), (260, 500), (330, 620)], tension=0.8, clip=True))  # rock
pic.region(strip([(800, 620), (780, 500), (830, 390), (800, 300)], 60, 26))  # seaweed
pic.region(strip([(880, 620), (900, 520), (870, 440)], 50, 24))
pic.region(star(500, 560, 330, 140, rounded=True))                      # starfish
pic.region(circle(500, 560, 90))                                        # middle
for x in (460, 540):
    pic.ink(circle(x, 545, 16))                                         # eyes
    pic.ink(circle(x + 5, 540, 5), fill="#fff")
pic.curve([(470, 590), (500, 608), (530, 590)])
import math
for k in range(5):
    a = math.radians(-90 + 72 * k)
    for d in (150, 220):
        pic.region(circle(500 + d * math.cos(a), 560 + d * math.sin(a), 26))  # dots
pic.region(blob([(120, 880), (150, 820), (210, 830), (230, 890)], tension=0.8))  # pebbles
pic.region(blob([(800, 900), (840, 840), (910, 850), (920, 910)], tension=0.8))
for cx, cy, r in ((180, 230, 40), (260, 120, 30), (720, 140, 34)):
    pic.region(circle(cx, cy, r))                                       # bubbles
    pic.curve([(cx - r * 0.55, cy - r * 0.1), (cx - r * 0.4, cy - r * 0.45), (cx - r * 0.1, cy - r * 0.58)])
