from svgkit import *

pic = Picture("Barn", "pour")
pic.region(frame())                                                     # sky
pic.region(circle(850, 150, 75))                                        # sun
pic.region(cloud(250, 150, 220, 80))                                    # cloud
pic.region(wave_top_ground([(0, 760), (300, 745), (650, 770), (1000, 750)]))  # field
pic.region(rect(720, 360, 150, 420, 70))                                # silo
pic.region(ellipse(795, 360, 75, 70))                                   # silo roof
for y in (480, 600, 720):
    pic.curve([(722, y), (795, y + 14), (868, y)])
pic.region(poly([(120, 420), (210, 300), (520, 300), (610, 420), (610, 800), (120, 800)]))  # barn
pic.region(poly([(90, 440), (210, 270), (520, 270), (640, 440), (600, 440), (505, 310),
                 (225, 310), (130, 440)]))                              # roof edge
pic.region(poly([(300, 330), (430, 330), (430, 420), (300, 420)]))      # loft door
pic.lines([(300, 330), (430, 420)])
pic.lines([(430, 330), (300, 420)])
pic.region(rect(240, 520, 250, 280))                                    # doors
pic.lines([(365, 520), (365, 800)])
for x0 in (240, 365):
    pic.lines([(x0, 520), (x0 + 125, 800)])
    pic.lines([(x0 + 125, 520), (x0, 800)])
for x in (150, 520):
    pic.region(rect(x, 560, 60, 70, 10))                                # windows
for x in (60, 900):
    pic.region(ellipse(x + 30, 880, 60, 42))                            # hay bales
pic.region(rect(430, 840, 160, 90, 16))                                 # hay bale
for x in (470, 550):
    pic.lines([(x, 845), (x, 925)])
