from svgkit import *

pic = Picture("Flower", "pour")
pic.region(frame())                                                     # wall
pic.region(wave_top_ground([(0, 800), (500, 800), (1000, 800)]))        # shelf
pic.region(strip([(500, 720), (495, 560), (505, 420)], 44, 40, round_end=False))  # stem
for x, y, angle in ((496, 665, 200), (503, 610, -22)):
    pic.region(petal(x, y, 190, 104, angle))                            # leaves
    a = math.radians(angle)
    pic.curve([(x + 40 * math.cos(a), y + 40 * math.sin(a)), (x + 140 * math.cos(a), y + 140 * math.sin(a))])
pic.region(flower(500, 330, 230, petals=6))                             # petals
pic.region(circle(500, 330, 108))                                       # middle
for x in (460, 540):
    pic.ink(ellipse(x, 310, 13, 19))
    pic.ink(circle(x + 4, 302, 5), fill="#fff")
pic.curve([(455, 360), (500, 390), (545, 360)])
pic.region(poly([(350, 720), (650, 720), (610, 900), (390, 900)]))      # pot
pic.region(rect(325, 660, 350, 80, 22))                                 # pot rim
pic.region(heart(500, 800, 90))                                         # heart on the pot
for x, y, r in ((140, 170, 44), (860, 200, 52), (150, 560, 36), (850, 600, 40)):
    pic.region(star(x, y, r, r * 0.5, rounded=True))                     # sparkles
