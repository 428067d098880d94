from svgkit import *

pic = Picture("Car", "pour")
pic.region(frame())                                                     # sky
pic.region(circle(790, 195, 80))                                        # sun
for a in range(0, 360, 45):
    x0, y0 = 790 + 102 * math.cos(math.radians(a)), 195 + 102 * math.sin(math.radians(a))
    x1, y1 = 790 + 132 * math.cos(math.radians(a)), 195 + 132 * math.sin(math.radians(a))
    pic.lines([(x0, y0), (x1, y1)])
pic.region(cloud(240, 180, 260, 120))                                   # clouds
pic.region(cloud(570, 130, 170, 80))
for x, y in ((400, 260), (470, 300)):
    pic.curve([(x - 30, y), (x - 15, y - 16), (x, y)])
    pic.curve([(x, y), (x + 15, y - 16), (x + 30, y)])
pic.region(wave_top_ground([(0, 560), (200, 500), (450, 560), (700, 480), (1000, 550)]))  # hills
pic.region(rect(0, 700, 1000, 320, clip=True))                          # road
for x in (90, 430, 770):
    pic.region(rect(x, 880, 140, 40, 20))                               # road marks
pic.region(blob([(300, 500), (340, 380), (420, 345), (600, 345), (670, 380), (720, 500)],
                tension=0.7))                                           # roof
pic.region(blob([(380, 490), (400, 405), (440, 390), (495, 390), (495, 490)], tension=0.3))  # windows
pic.region(blob([(525, 490), (525, 390), (590, 390), (630, 410), (660, 490)], tension=0.3))
pic.region(rect(150, 470, 700, 230, 90))                                # body
pic.curve([(510, 480), (510, 690)])
pic.ink(rect(440, 530, 44, 14, 7))
pic.ink(rect(550, 530, 44, 14, 7))
pic.region(ellipse(792, 565, 40, 32))                                   # headlight
pic.region(rect(150, 520, 50, 70, 20))                                  # tail light
pic.region(rect(790, 630, 110, 60, 30))                                 # bumpers
pic.region(rect(110, 630, 100, 60, 30))
for x in (300, 700):
    pic.region(circle(x, 700, 95))                                      # tyres
    pic.region(circle(x, 700, 48))                                      # hubs
    pic.ink(circle(x, 700, 10))
