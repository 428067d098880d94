from svgkit import *

pic = Picture("Hen", "pour")
pic.region(frame())                                                     # barn wall
for y in (200, 360, 520):
    pic.lines([(24, y), (976, y)], clip=True)                           # planks
pic.region(wave_top_ground([(0, 700), (500, 690), (1000, 700)]))        # straw floor
pic.region(ellipse(480, 760, 300, 90))                                  # nest
for x in (280, 420, 560, 690):
    pic.curve([(x - 50, 745), (x, 775), (x + 50, 745)])
for angle in (-75, -45, -15):
    pic.region(petal(620, 480, 230, 110, angle))                        # tail feathers
pic.region(blob([(300, 420), (420, 380), (600, 400), (690, 520), (640, 680), (470, 720),
                 (330, 680), (270, 560)]))                              # body
pic.region(blob([(420, 520), (560, 500), (620, 580), (540, 640), (430, 610)], tension=0.8))  # wing
pic.curve([(470, 560), (530, 575)])
pic.curve([(460, 595), (530, 610)])
pic.region(blob([(250, 200), (280, 130), (320, 180), (350, 120), (380, 190), (410, 160), (400, 230)],
                tension=0.6))                                           # comb
pic.region(circle(320, 310, 110))                                       # head
pic.region(blob([(225, 285), (135, 330), (225, 375)], tension=0.3))     # beak
pic.region(blob([(240, 370), (275, 370), (270, 440), (240, 450), (225, 410)], tension=0.8))  # wattle
pic.ink(circle(300, 290, 18))                                           # eye
pic.ink(circle(306, 284, 6), fill="#fff")
for x in (470, 610):
    pic.region(ellipse(x, 890, 70, 50))                                 # eggs
