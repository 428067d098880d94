from svgkit import *

pic = Picture("Pig", "pour")
pic.region(frame())                                                     # sky
pic.region(cloud(250, 170, 240, 90))                                    # cloud
pic.region(cloud(760, 230, 180, 70))
pic.region(wave_top_ground([(0, 700), (300, 680), (650, 710), (1000, 690)]))  # grass
pic.region(ellipse(500, 845, 380, 80))                                  # mud puddle
pic.curve([(170, 560), (120, 540), (130, 500), (165, 510), (150, 470)], width=OUTLINE)  # tail
for x in (300, 560):
    pic.region(rect(x, 640, 70, 170, 30))                               # far legs
pic.region(ellipse(470, 560, 310, 190))                                 # body
pic.region(blob([(300, 500), (380, 470), (420, 540), (350, 600), (280, 570)], tension=0.8))  # patch
for x in (360, 620):
    pic.region(rect(x, 680, 74, 170, 32))                               # near legs
    pic.region(rect(x, 800, 74, 50, 20))                                # trotters
for side in (-1, 1):
    pic.region(blob([(720 + side * 95, 320), (720 + side * 150, 230), (720 + side * 170, 350)], tension=0.6))  # ears
pic.region(circle(720, 420, 150))                                       # head
pic.region(ellipse(740, 485, 85, 60))                                   # snout
for x in (710, 770):
    pic.ink(ellipse(x, 485, 13, 22))                                    # nostrils
for x in (660, 790):
    pic.ink(circle(x, 390, 17))                                         # eyes
    pic.ink(circle(x + 6, 384, 5), fill="#fff")
pic.curve([(700, 535), (740, 550), (780, 535)])
for x, y in ((95, 770), (905, 770)):
    pic.region(strip([(x, 900), (x, y)], 40, 40, round_end=False))       # stems
    pic.region(flower(x, y, 60))                                        # flowers
    pic.region(circle(x, y, 24))
