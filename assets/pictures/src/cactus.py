from svgkit import *

pic = Picture("Cactus", "pour")
pic.region(frame())                                                     # sky
pic.region(circle(800, 200, 76))                                        # sun
for a in range(0, 360, 30):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    pic.lines([(800 + 98 * c, 200 + 98 * s), (800 + 124 * c, 200 + 124 * s)])
pic.region(cloud(230, 160, 220, 88))                                    # clouds
pic.region(cloud(560, 100, 140, 56))
pic.region(blob([(-40, 660), (60, 430), (120, 410), (330, 420), (380, 440), (470, 660)],
                tension=0.2, clip=True))                                # rocks far away
pic.region(blob([(560, 660), (640, 500), (690, 480), (870, 485), (910, 505), (1040, 660)],
                tension=0.2, clip=True))
pic.region(wave_top_ground([(0, 650), (300, 630), (650, 660), (1000, 640)]))  # sand
pic.region(strip([(450, 600), (370, 600), (330, 588), (314, 550), (312, 500), (315, 420)], 84, 80, round_end=True))  # arms
pic.region(strip([(550, 520), (630, 520), (670, 508), (686, 470), (689, 430), (688, 360)], 84, 76, round_end=True))
pic.region(strip([(500, 1010), (500, 600), (500, 300)], 170, 150, round_end=True, clip=True))  # cactus
for dx in (-40, 0, 40):
    pic.curve([(500 + dx, 1010), (500 + dx * 1.2, 620), (500 + dx, 260)], clip=True)
pic.region(flower(500, 228, 70))                                        # flower
pic.region(circle(500, 228, 26))
pic.region(ellipse(800, 840, 120, 100))                                 # round cactus
for dx in (-60, 0, 60):
    pic.curve([(800 + dx * 0.9, 750), (800 + dx * 1.2, 840), (800 + dx * 0.9, 935)])
pic.region(flower(800, 742, 46, petals=6))                              # its flower
pic.region(ellipse(170, 880, 110, 62))                                  # stones
pic.region(ellipse(290, 910, 70, 42))
