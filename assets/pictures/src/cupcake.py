from svgkit import *

pic = Picture("Cupcake", "pour")
pic.region(frame())                                                     # wall
for cx, cy, size in ((190, 230, 190), (820, 340, 150)):
    pic.region(heart(cx, cy, size))                                     # hearts
pic.region(star(800, 140, 60, 26, rounded=True))                       # sparkle
pic.region(wave_top_ground([(0, 800), (500, 800), (1000, 800)]))        # table
pic.region(ellipse(500, 860, 300, 60))                                  # plate
top = [(300 + 80 * i, 560) for i in range(6)]
bottom = [(360 + 56 * i, 850) for i in range(6)]
for i in range(5):
    pic.region(blob([top[i], top[i + 1], bottom[i + 1], bottom[i]], tension=0.05))  # wrapper pleats
pic.region(rect(280, 545, 440, 80, 36))                                 # wrapper rim
pic.region(blob([(270, 560), (250, 500), (300, 450), (500, 430), (700, 450), (750, 500),
                 (730, 560), (500, 580)]))                              # frosting, bottom
pic.region(blob([(330, 470), (330, 400), (500, 360), (670, 400), (670, 470), (500, 490)]))  # frosting, middle
pic.region(blob([(400, 390), (410, 320), (500, 290), (590, 320), (600, 390), (500, 405)]))  # frosting, top
pic.curve([(520, 230), (535, 180), (580, 140)], width=OUTLINE)
pic.region(circle(500, 255, 52))                                        # cherry
pic.curve([(470, 235), (480, 222), (496, 218)])
for (x, y), a in zip(((360, 510), (430, 480), (560, 520), (650, 500), (480, 535), (400, 425),
                      (600, 430), (540, 345), (455, 360), (280, 520), (710, 515)),
                     (20, -30, 60, 10, -50, 40, -10, 70, 0, 30, -40)):
    pic.ink(ellipse(x, y, 16, 6, angle=a))
