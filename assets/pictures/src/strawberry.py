from svgkit import *

pic = Picture("Strawberry", "pour")
pic.region(frame())                                                     # wall
pic.region(wave_top_ground([(0, 770), (500, 770), (1000, 770)]))        # table
pic.region(ellipse(500, 820, 340, 80))                                  # plate
pic.curve([(230, 815), (500, 860), (770, 815)])
berry = [(370, 330), (500, 315), (630, 330), (725, 400), (750, 510), (705, 630), (610, 745),
         (500, 805), (390, 745), (295, 630), (250, 510), (275, 400)]
pic.region(blob(berry))                                                 # berry
pic.region(strip([(500, 330), (505, 250), (540, 175)], 44, 34))          # stem
for angle, length in ((165, 190), (215, 150), (325, 150), (15, 190), (90, 150)):
    pic.region(petal(500, 335, length, 100, angle))                      # leaves
seeds = [(380, 470), (460, 500), (560, 490), (640, 470), (340, 570), (420, 590), (500, 600),
         (585, 590), (665, 570), (390, 670), (470, 690), (550, 690), (620, 670), (450, 760),
         (540, 760)]
for x, y in seeds:
    pic.ink(ellipse(x, y, 7, 11, angle=(x - 500) / 8))
pic.curve([(300, 520), (305, 460), (335, 415)], width=OUTLINE)
