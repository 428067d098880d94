from svgkit import *

pic = Picture("Dolphin", "pour")
pic.region(frame())                                                     # sky
pic.region(circle(180, 170, 80))                                        # sun
pic.region(cloud(760, 160, 220, 80))                                    # cloud
pic.region(wave_top_ground([(0, 700), (150, 680), (300, 700), (450, 680), (600, 700), (750, 680),
                            (900, 700), (1000, 690)]))                  # sea
for x, y in ((150, 860), (820, 880), (480, 930)):
    pic.curve([(x - 60, y), (x - 30, y - 16), (x, y), (x + 30, y - 16), (x + 60, y)])  # waves
pic.region(blob([(320, 615), (230, 575), (160, 590), (245, 650), (215, 735), (300, 690), (325, 650)],
                tension=0.5))                                           # tail
pic.region(blob([(500, 380), (540, 260), (600, 240), (620, 350)], tension=0.6))  # back fin
pic.region(blob([(280, 630), (330, 480), (450, 370), (600, 325), (720, 345), (810, 400), (800, 465),
                 (700, 475), (560, 460), (440, 510), (340, 610)], tension=0.8))  # body
pic.region(blob([(345, 600), (440, 500), (570, 458), (700, 470), (790, 462), (700, 425), (560, 410),
                 (430, 455), (350, 540)], tension=0.7))                 # belly
pic.region(blob([(790, 395), (885, 425), (900, 452), (790, 470)], tension=0.6))  # beak
pic.region(petal(560, 455, 130, 70, 115))                               # flipper
pic.ink(circle(735, 385, 17))                                           # eye
pic.ink(circle(740, 379, 6), fill="#fff")
pic.region(ellipse(330, 700, 150, 36))                                  # splash
