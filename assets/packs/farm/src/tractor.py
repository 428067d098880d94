from svgkit import *

pic = Picture("Tractor", "paint")
pic.shape(frame())
pic.shape(circle(150, 150, 70))                                         # sun
pic.shape(cloud(620, 150, 230, 85))
pic.shape(wave_top_ground([(0, 760), (350, 745), (700, 770), (1000, 750)]))  # field
for x in (60, 200, 340, 480, 620, 760, 900):
    pic.curve([(x, 980), (x + 40, 790)], clip=True)                     # furrows
pic.shape(rect(520, 330, 240, 230, 20))                                 # cab
pic.shape(rect(555, 365, 170, 120, 12))                                 # window
pic.shape(rect(240, 480, 560, 200, 30))                                 # bonnet and body
pic.shape(rect(300, 400, 40, 90, 10))                                   # exhaust
for x in (320, 420):
    pic.lines([(x, 520), (x, 640)])                                     # grille
pic.shape(circle(650, 700, 170))                                        # big wheel
pic.shape(circle(650, 700, 70))
pic.shape(circle(320, 750, 110))                                        # small wheel
pic.shape(circle(320, 750, 45))
for a in range(0, 360, 45):
    import math
    pic.curve([(650 + 75 * math.cos(math.radians(a)), 700 + 75 * math.sin(math.radians(a))),
               (650 + 160 * math.cos(math.radians(a)), 700 + 160 * math.sin(math.radians(a)))])
