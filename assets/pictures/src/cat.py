from svgkit import *

pic = Picture("Cat", "pour")
pic.region(frame())                                                     # wall
pic.region(wave_top_ground([(0, 790), (250, 780), (500, 795), (750, 780), (1000, 790)]))  # floor
pic.region(ellipse(500, 860, 330, 62))                                  # rug
pic.region(blob([(600, 800), (760, 790), (850, 700), (850, 590), (800, 555), (770, 590),
                 (800, 650), (770, 720), (620, 735)]))                  # tail
pic.region(blob([(500, 420), (610, 470), (670, 600), (690, 760), (640, 845), (500, 862),
                 (360, 845), (310, 760), (330, 600), (390, 470)]))      # body
pic.region(blob([(500, 560), (565, 610), (585, 720), (555, 800), (500, 815), (445, 800),
                 (415, 720), (435, 610)]))                              # belly
for x in (425, 575):
    pic.region(ellipse(x, 840, 64, 40))                                 # paws
    pic.curve([(x - 18, 822), (x - 16, 840), (x - 18, 856)])
    pic.curve([(x + 18, 822), (x + 16, 840), (x + 18, 856)])
pic.region(rect(380, 440, 240, 80, 30))                                 # collar
pic.region(circle(500, 540, 32))                                        # bell
pic.ink(rect(484, 548, 32, 8, 4))
ear = [(335, 320), (320, 150), (350, 128), (460, 220)]
inner = [(355, 290), (350, 182), (365, 170), (430, 230)]
for pts, small in ((ear, inner), (mirror_x(ear), mirror_x(inner))):
    pic.region(blob(pts, tension=0.6))                                  # ear
    pic.region(blob(small, tension=0.6))                                # inside of the ear
pic.region(blob([(500, 195), (610, 208), (680, 280), (695, 370), (645, 450), (500, 482),
                 (355, 450), (305, 370), (320, 280), (390, 208)]))      # head
for x in (435, 565):
    pic.region(ellipse(x, 335, 40, 48))                                 # eyes
    pic.ink(ellipse(x + 7, 343, 20, 30))
    pic.ink(circle(x + 15, 330, 8), fill="#fff")
pic.region(blob([(464, 390), (536, 390), (500, 432)], tension=0.5))     # nose
pic.curve([(500, 432), (500, 447)])
pic.curve([(500, 445), (480, 462), (458, 450)])
pic.curve([(500, 445), (520, 462), (542, 450)])
for y, dy in ((405, -12), (425, 0), (445, 12)):
    pic.curve([(395, y), (340, y + dy), (290, y + dy * 2.2)])
    pic.curve([(605, y), (660, y + dy), (710, y + dy * 2.2)])
