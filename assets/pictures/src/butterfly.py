from svgkit import *

pic = Picture("Butterfly", "pour")
pic.region(frame())                                                     # sky
pic.region(cloud(170, 120, 190, 76))                                    # clouds
pic.region(cloud(840, 110, 170, 68))
pic.region(wave_top_ground([(0, 800), (300, 770), (650, 810), (1000, 780)]))  # meadow
for x, y in ((135, 830), (870, 840)):
    pic.curve([(x, y + 40), (x + 6, y + 80), (x - 2, y + 125)], width=OUTLINE)
    pic.region(flower(x, y, 78, petals=5))                              # flowers
    pic.region(circle(x, y, 30))                                        # flower middles

# The right half of the butterfly, drawn 0.9 times this size around (500, 430).
upper = [(515, 370), (580, 235), (690, 160), (820, 165), (880, 240), (850, 350), (760, 430),
         (620, 460), (520, 440)]
lower = [(515, 450), (640, 460), (760, 520), (790, 620), (730, 700), (620, 700), (545, 610)]
upper_spots = [(800, 235, 38), (705, 215, 24), (835, 330, 24)]
lower_spots = [(735, 615, 30), (660, 665, 22)]


def fit(points):
    return scaled(points, 500, 430, 0.9)


def spot(x, y, r, side):
    (x, y), = fit([(x, y) if side > 0 else (1000 - x, y)])
    return circle(x, y, r * 0.9)


for side in (1, -1):
    def flip(points):
        return fit(points if side > 0 else mirror_x(points))
    pic.region(blob(flip(lower)))                                       # lower wings
    pic.region(blob(flip(scaled(lower, 520, 480, 0.5))))                # lower wing patches
    for x, y, r in lower_spots:
        pic.region(spot(x, y, r, side))                                 # lower wing spots
    pic.region(blob(flip(upper)))                                       # upper wings
    pic.region(blob(flip(scaled(upper, 520, 430, 0.5))))                # upper wing patches
    for x, y, r in upper_spots:
        pic.region(spot(x, y, r, side))                                 # upper wing spots

for x in (1, -1):
    pic.curve([(500 + x * 14, 270), (500 + x * 48, 200), (500 + x * 92, 165)], width=OUTLINE)
    pic.region(circle(500 + x * 100, 157, 22))                          # antenna tips
for y, rx, ry in ((630, 28, 42), (575, 34, 46), (515, 38, 48)):
    pic.region(ellipse(500, y, rx, ry))                                 # tail segments
pic.region(ellipse(500, 410, 44, 72))                                   # chest
pic.region(circle(500, 302, 54))                                        # head
for x in (480, 520):
    pic.ink(ellipse(x, 294, 8, 12))
pic.curve([(478, 322), (500, 336), (522, 322)])
