import math
from svgkit import *

pic = Picture("Submarine", "paint")
pic.shape(frame())
pic.shape(wave_top_ground([(0, 860), (300, 840), (650, 870), (1000, 850)]))  # sand
pic.shape(strip([(130, 870), (100, 790), (140, 710)], 56, 22))  # seaweed
pic.shape(strip([(900, 870), (930, 760), (880, 670)], 50, 22))
pic.shape(rect(560, 250, 40, 120, 12))                                  # periscope
pic.shape(rect(560, 230, 110, 40, 14))
pic.shape(rect(440, 320, 220, 130, 40))                                 # tower
pic.shape(ellipse(500, 520, 330, 150))                                  # hull
pic.shape(blob([(170, 520), (110, 430), (90, 470), (90, 570), (110, 610)], tension=0.6))  # propeller
for x in (360, 500, 640):
    pic.shape(circle(x, 520, 48))                                       # portholes
    pic.shape(circle(x, 520, 30))
pic.lines([(220, 600), (780, 600)])
for cx, cy, r in ((820, 300, 40), (870, 190, 30), (790, 110, 24)):
    pic.shape(circle(cx, cy, r))                                        # bubbles
pic.shape(blob([(260, 760), (330, 720), (380, 760), (330, 800)], tension=0.8))  # fish
pic.shape(blob([(260, 760), (220, 730), (220, 790)], tension=0.3))
