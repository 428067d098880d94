from svgkit import *

pic = Picture("Hot air balloon", "paint")
pic.shape(frame())
pic.shape(circle(150, 160, 60))                                        # sun
pic.shape(cloud(820, 180, 220, 86))                                    # clouds
pic.shape(cloud(180, 470, 180, 70))
pic.shape(cloud(850, 560, 160, 62))
for x, y in ((790, 340), (850, 370), (250, 320)):
    pic.curve([(x - 26, y), (x - 13, y - 14), (x, y)])
    pic.curve([(x, y), (x + 13, y - 14), (x + 26, y)])
pic.shape(wave_top_ground([(0, 830), (250, 790), (520, 840), (780, 800), (1000, 830)]))  # hills
for x, y in ((130, 820), (860, 815)):
    pic.shape(strip([(x, y + 90), (x, y)], 34, 30, round_end=False))     # tree trunks
    pic.shape(cloud(x, y - 40, 110, 100, flat=False))                   # tree tops

# The balloon: an envelope over a band, ropes down to a basket.
cx, neck = 500, 600
right = [(640, 160), (722, 260), (732, 370), (692, 470), (600, 560), (580, neck)]
pic.shape(blob([(cx, 132)] + right + mirror_x(right)[::-1], tension=0.9))  # envelope
heights = [(138, 20), (150, 100), (260, 214), (370, 226), (470, 186), (560, 96), (neck - 4, 80)]
for k in (-2, -1, 0, 1, 2):
    pic.curve([(cx + k / 3 * hw, y) for y, hw in heights])
pic.curve([(270, 372), (385, 400), (cx, 408), (615, 400), (730, 372)])
pic.shape(rect(cx - 95, neck - 20, 190, 50, 16))                       # band
for x0, x1 in ((cx - 80, cx - 60), (cx - 30, cx - 20), (cx + 30, cx + 20), (cx + 80, cx + 60)):
    pic.lines([(x0, neck + 30), (x1, 715)])
pic.shape(poly([(cx - 85, 710), (cx + 85, 710), (cx + 70, 810), (cx - 70, 810)]))  # basket
pic.shape(rect(cx - 100, 700, 200, 40, 12))
for x in (cx - 40, cx, cx + 40):
    pic.lines([(x, 742), (x, 808)])
pic.lines([(cx - 76, 775), (cx + 76, 775)])
