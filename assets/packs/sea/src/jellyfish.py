from svgkit import *

pic = Picture("Jellyfish", "pour")
pic.region(frame())                                                     # water
pic.region(wave_top_ground([(0, 880), (300, 860), (650, 890), (1000, 870)]))  # sand
for k, x in enumerate((330, 420, 510, 600, 690)):
    pic.region(strip([(x, 480), (x - 30 + 20 * (k % 2), 600), (x + 25, 720), (x - 10, 840)], 50, 30))  # tentacles
pic.region(blob([(230, 500), (260, 330), (380, 200), (510, 175), (640, 200), (760, 330), (790, 500),
                 (700, 540), (600, 500), (510, 545), (420, 500), (320, 540)], tension=0.8))  # bell
pic.region(blob([(300, 470), (340, 360), (440, 280), (520, 300), (430, 380), (380, 470)], tension=0.8))  # shine
for x in (450, 580):
    pic.ink(circle(x, 410, 20))                                         # eyes
    pic.ink(circle(x + 7, 403, 7), fill="#fff")
pic.curve([(480, 460), (515, 480), (550, 460)])
for x, y, r in ((140, 260, 40), (840, 620, 44), (880, 200, 34), (160, 700, 36)):
    pic.region(circle(x, y, r))                                         # bubbles
    pic.curve([(x - r * 0.55, y - r * 0.1), (x - r * 0.4, y - r * 0.45), (x - r * 0.1, y - r * 0.58)])
