from svgkit import *

pic = Picture("Sheep", "pour")
pic.region(frame())                                                     # sky
pic.region(circle(820, 160, 75))                                        # sun
pic.region(wave_top_ground([(0, 560), (260, 520), (520, 560), (1000, 540)]))  # far hill
pic.region(wave_top_ground([(0, 720), (300, 700), (620, 730), (1000, 705)]))  # meadow
for x in (330, 560):
    pic.region(rect(x, 620, 56, 200, 24))                               # far legs
pic.region(cloud(470, 540, 470, 260, flat=False))                       # fleece
for x in (380, 610):
    pic.region(rect(x, 650, 58, 200, 24))                               # near legs
    pic.region(rect(x, 820, 58, 46, 16))                                # hooves
pic.region(petal(690, 420, 110, 60, 200))                               # ear
pic.region(ellipse(770, 470, 100, 120, angle=-15))                      # face
pic.region(cloud(780, 360, 170, 70, flat=False))                        # woolly top
pic.region(petal(850, 440, 100, 56, -20))                               # ear
for x in (740, 805):
    pic.ink(circle(x, 470, 15))                                         # eyes
    pic.ink(circle(x + 5, 465, 5), fill="#fff")
pic.ink(ellipse(790, 535, 16, 10))                                      # nose
pic.curve([(760, 555), (790, 570), (820, 550)])
for x, y in ((130, 880), (250, 800), (900, 850)):
    pic.region(flower(x, y, 60))                                        # daisies
    pic.region(circle(x, y, 22))
