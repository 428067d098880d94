from svgkit import *

pic = Picture("Rabbit", "pour")
pic.region(frame())                                                     # sky
pic.region(cloud(780, 170, 240, 90))                                    # cloud
pic.region(wave_top_ground([(0, 720), (300, 700), (650, 730), (1000, 705)]))  # grass
for x in (100, 200, 800, 900):
    pic.region(strip([(x, 760), (x + 10, 640)], 40, 40, round_end=False))  # carrot tops
    pic.region(blob([(x - 24, 760), (x + 34, 760), (x + 5, 880)], tension=0.5))  # carrots
pic.region(circle(360, 740, 60))                                        # tail
pic.region(ellipse(500, 680, 170, 180))                                 # body
pic.region(ellipse(500, 720, 95, 120))                                  # belly
for x in (410, 590):
    pic.region(ellipse(x, 860, 80, 42))                                 # feet
for side in (-1, 1):
    pic.region(ellipse(500 + side * 65, 230, 48, 140, angle=side * 12))  # ears
    pic.region(ellipse(500 + side * 65, 240, 22, 100, angle=side * 12))  # inside of the ears
pic.region(circle(500, 420, 135))                                       # head
for x in (450, 550):
    pic.ink(circle(x, 400, 17))                                         # eyes
    pic.ink(circle(x + 6, 394, 6), fill="#fff")
pic.region(heart(500, 458, 60))                                         # nose
pic.curve([(500, 478), (500, 500)])
pic.curve([(500, 498), (475, 515), (455, 500)])
pic.curve([(500, 498), (525, 515), (545, 500)])
for y, dy in ((455, -8), (475, 6)):
    pic.curve([(440, y), (380, y + dy), (330, y + dy * 2)])
    pic.curve([(560, y), (620, y + dy), (670, y + dy * 2)])
