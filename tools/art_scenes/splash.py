"""The splash scene's pictures (sunburst, the mascot logo and its blink, its shadow) and the app
icon, which shows the same mascot."""

import math
import random

from art_common import BG, H, W, add, dots, mascot, picture, soft_ellipse, twinkles
from svglib import OUT, UI, P, Svg, poly_d, rrect_d


@picture("GameImages/Splash/Background")
def _splash_bg():
    s = Svg(W, H)
    c1, c2 = BG["splash"]
    s.path(P("M 0 0 H", W, "V", H, "H 0 Z"), fill=s.radial([(0, "#ffffff"), (55, c1), (100, c2)], 50, 42, 75))
    cx, cy = W / 2, H * 0.42
    for i in range(16):
        a0 = math.radians(i * 22.5)
        a1 = math.radians(i * 22.5 + 11.25)
        r = 1200
        s.path(poly_d([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))]),
               fill="#ffffff", opacity=0.28)
    rnd = random.Random(11)
    twinkles(s, rnd, 26, (20, 20, W - 20, H - 20), color="#ffffff", rmin=8, rmax=20, opacity=0.9)
    dots(s, rnd, 30, (0, 0, W, H), [UI["pink"], UI["yellow"], UI["blue"], UI["purple"]], 5, 11, 0.5)
    return s


def _logo(eyes_open):
    def draw():
        s = Svg(420, 470)
        mascot(s, 210, 170, 1.0, eyes_open=eyes_open)
        return s
    return draw


add("GameImages/Splash/Logo", _logo(True))
add("GameImages/Splash/Logo Blink", _logo(False))


@picture("GameImages/Splash/Shadow")
def _shadow():
    s = Svg(300, 60)
    soft_ellipse(s, 150, 30, 142, 26, OUT, 0.48)
    return s


@picture("GameImages/App Icon")
def _app_icon():
    s = Svg(512, 512)
    s.path(rrect_d(0, 0, 512, 512, 110), fill=s.radial([(0, "#ffffff"), (50, "#ffd3e7"), (100, "#ff9cc8")], 50, 40, 70))
    rnd = random.Random(3)
    twinkles(s, rnd, 10, (30, 30, 480, 480), rmin=10, rmax=22, opacity=0.9)
    mascot(s, 256, 196, 1.05, eyes_open=True)
    return s
