from svgkit import *

pic = Picture("Sailboat", "pour")
pic.region(frame())                                                     # sky
pic.region(circle(800, 190, 90))                                        # sun
pic.region(cloud(850, 275, 200, 80))                                    # clouds
pic.region(cloud(250, 140, 200, 80))
for x, y in ((420, 200), (490, 250)):
    pic.curve([(x - 28, y), (x - 14, y - 15), (x, y)])
    pic.curve([(x, y), (x + 14, y - 15), (x + 28, y)])

pic.region(ellipse(170, 640, 180, 62, clip=True))                                  # island
pic.region(strip([(150, 620), (160, 520), (195, 430)], 36, 28))          # palm trunk
for length, angle in ((120, 200), (110, 250), (120, 310), (120, 350)):
    pic.region(petal(195, 430, length, 56, angle))                      # palm leaves
pic.region(wave_top_ground([(0, 640), (500, 640), (1000, 640)]))         # sea

pic.region(rect(508, 300, 40, 400, 8))                                  # mast
pic.region(poly([(548, 240), (640, 268), (548, 296)]))                  # flag
pic.region(blob([(566, 320), (640, 420), (730, 560), (770, 660), (566, 660)], tension=0.25))  # main sail
pic.region(blob([(490, 340), (490, 660), (320, 660), (380, 520)], tension=0.25))  # front sail
hull = Path().move((270, 690)).line((790, 690)).curve((770, 760), (730, 810), (660, 820)) \
    .line((390, 820)).curve((330, 810), (290, 760), (270, 690)).close()
pic.region(path_shape(hull))                                            # hull
pic.region(poly([(270, 690), (790, 690), (778, 735), (284, 735)]))      # hull stripe
for x in (420, 530, 640):
    pic.region(circle(x, 772, 22))                                      # portholes

crest = []
for k in range(11):
    x = -20 + k * 104
    crest += [(x, 842), (x + 52, 812)]
pic.region(wave_top_ground(crest + [(1040, 800)]))                       # waves
for x, y in ((130, 900), (450, 925), (780, 895), (290, 955), (640, 960)):
    pic.curve([(x - 40, y), (x, y - 18), (x + 40, y)])
