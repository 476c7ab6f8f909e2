"""The selection scenes: the sweet-shop wall, the shelf and the flavour, stick and shape choices."""

import random

from art_common import (BG, FLAVORS, H, SHAPES, STICKS, W, add, awning, candy_body, fluffy_outline, picture,
                        stick_picture, table, twinkles, wall_stripes)
from svglib import OUT, OW, OWS, UI, C, E, P, R, Svg, circle_d, dark, ellipse_d, light, mix, poly_d, rrect_d, star_d


@picture("GameImages/Selection/Background")
def _selection_bg():
    s = Svg(W, H)
    c1, c2 = BG["selection"]
    wall_stripes(s, c1, mix(c1, c2, 0.6), 0, H, 12)
    awning(s, 90, 40, UI["pink"], "#ffffff", 8)
    rnd = random.Random(31)
    twinkles(s, rnd, 10, (20, 170, W - 20, 900), color="#ffffff", rmin=8, rmax=16, opacity=0.9)
    table(s, 900, UI["wood"], UI["woodDark"])
    return s


@picture("GameImages/Selection/Shelf")
def _shelf():
    s = Svg(740, 90)
    for x in (80, 640):
        s.path(poly_d([(x - 18, 40), (x + 18, 40), (x, 84)]), fill=UI["woodDark"], stroke=OUT, sw=OWS)
    s.blob(R(OW, 14, 740 - 2 * OW, 36, 16), UI["wood"], glint=False)
    s.path(P("M", 30, 24, "H", 700), stroke="#ffffff", sw=5, cap="round", opacity=0.55)
    return s


def _tile(s, size, color):
    s.blob(C(size / 2, size / 2, size / 2 - OW - 2), color)


FRUITS = {1: "strawberry", 2: "blueberry", 3: "lemon", 4: "mint", 5: "grape", 6: "peach"}


def fruit(s, kind, cx, cy, r):
    """A little fruit emblem that names a flavour without words."""
    if kind == "strawberry":
        d = P("M", cx, cy + r, "C", cx - r * 1.1, cy + r * 0.2, cx - r, cy - r * 0.7, cx, cy - r * 0.55,
              "C", cx + r, cy - r * 0.7, cx + r * 1.1, cy + r * 0.2, cx, cy + r, "Z")
        s.outlined(d, "#ff5c7a")
        for dx, dy in ((-0.35, -0.1), (0.3, -0.15), (0, 0.25), (-0.2, 0.5), (0.25, 0.45), (0, -0.3)):
            s.path(ellipse_d(cx + dx * r, cy + dy * r, r * 0.06, r * 0.09), fill="#fff3a0")
        s.outlined(star_d(cx, cy - r * 0.65, r * 0.45, r * 0.18, 5, round_=0.2), UI["green"])
    elif kind == "blueberry":
        for dx, dy in ((-0.45, 0.25), (0.45, 0.25), (0, -0.35)):
            s.outlined(ellipse_d(cx + dx * r, cy + dy * r, r * 0.5, r * 0.5), "#6f8dff")
            s.path(star_d(cx + dx * r, cy + dy * r - r * 0.18, r * 0.16, r * 0.07, 5), fill=OUT)
            s.path(circle_d(cx + dx * r - r * 0.2, cy + dy * r - r * 0.05, r * 0.1), fill="#ffffff", opacity=0.7)
    elif kind == "lemon":
        d = P("M", cx - r * 1.05, cy, "C", cx - r * 0.8, cy - r * 0.85, cx + r * 0.8, cy - r * 0.85, cx + r * 1.05, cy,
              "C", cx + r * 0.8, cy + r * 0.85, cx - r * 0.8, cy + r * 0.85, cx - r * 1.05, cy, "Z")
        s.outlined(d, "#ffd23f")
        s.path(ellipse_d(cx - r * 0.3, cy - r * 0.25, r * 0.3, r * 0.12), fill="#ffffff", opacity=0.7)
        s.outlined(P("M", cx + r * 0.2, cy - r * 0.55, "C", cx + r * 0.5, cy - r * 1.1, cx + r * 1.0, cy - r * 0.9, cx + r * 0.9, cy - r * 0.7,
                     "C", cx + r * 0.7, cy - r * 0.5, cx + r * 0.4, cy - r * 0.45, cx + r * 0.2, cy - r * 0.55, "Z"), UI["green"])
    elif kind == "mint":
        for ang in (-28, 28):
            d = P("M", cx, cy + r, "C", cx - r * 0.9, cy + r * 0.2, cx - r * 0.5, cy - r * 0.8, cx, cy - r,
                  "C", cx + r * 0.5, cy - r * 0.8, cx + r * 0.9, cy + r * 0.2, cx, cy + r, "Z")
            s.group("rotate(%d %g %g)" % (ang, round(cx, 1), round(cy + r, 1)))
            s.outlined(d, "#4fd08a")
            s.path(P("M", cx, cy + r * 0.8, "L", cx, cy - r * 0.6), stroke=dark("#4fd08a", 0.25), sw=3, cap="round")
            s.end()
    elif kind == "grape":
        for dx, dy in ((-0.5, -0.45), (0, -0.5), (0.5, -0.45), (-0.25, 0.0), (0.25, 0.0), (0, 0.45)):
            s.outlined(circle_d(cx + dx * r, cy + dy * r + r * 0.1, r * 0.32), "#a776ff")
            s.path(circle_d(cx + dx * r - r * 0.1, cy + dy * r, r * 0.08), fill="#ffffff", opacity=0.7)
        s.outlined(P("M", cx, cy - r * 0.9, "C", cx + r * 0.3, cy - r * 1.2, cx + r * 0.8, cy - r * 1.0, cx + r * 0.7, cy - r * 0.75,
                     "C", cx + r * 0.4, cy - r * 0.7, cx + r * 0.2, cy - r * 0.8, cx, cy - r * 0.9, "Z"), UI["green"])
    else:  # peach
        d = P("M", cx, cy - r * 0.6, "C", cx + r * 0.5, cy - r * 1.1, cx + r * 1.05, cy - r * 0.5, cx + r * 0.95, cy + r * 0.1,
              "C", cx + r * 0.85, cy + r * 0.85, cx + r * 0.2, cy + r * 1.0, cx, cy + r * 0.95,
              "C", cx - r * 0.2, cy + r * 1.0, cx - r * 0.85, cy + r * 0.85, cx - r * 0.95, cy + r * 0.1,
              "C", cx - r * 1.05, cy - r * 0.5, cx - r * 0.5, cy - r * 1.1, cx, cy - r * 0.6, "Z")
        s.outlined(d, "#ffa26b")
        s.path(P("M", cx, cy - r * 0.55, "C", cx - r * 0.15, cy, cx - r * 0.1, cy + r * 0.5, cx, cy + r * 0.9), stroke=dark("#ffa26b", 0.25), sw=3, cap="round")
        s.path(ellipse_d(cx - r * 0.45, cy - r * 0.2, r * 0.2, r * 0.3), fill="#ffffff", opacity=0.5)
        s.outlined(P("M", cx, cy - r * 0.6, "C", cx + r * 0.1, cy - r * 1.2, cx + r * 0.7, cy - r * 1.3, cx + r * 0.8, cy - r * 1.1,
                     "C", cx + r * 0.6, cy - r * 0.8, cx + r * 0.3, cy - r * 0.7, cx, cy - r * 0.6, "Z"), UI["green"])


def _flavor_choice(n):
    def draw():
        size = 200
        s = Svg(size, size)
        col = FLAVORS[n]
        _tile(s, size, light(col, 0.55))
        # a puff of cotton candy of the flavour with its fruit in front
        pts = fluffy_outline(100, 84, 120, 96, "cloud", bumps=9, amp=0.08, phase=n)
        candy_body(s, pts, col, seed=n, ow=OWS + 1)
        fruit(s, FRUITS[n], 128, 128, 30)
        return s
    return draw


def _stick_choice(n):
    def draw():
        size = 200
        s = Svg(size, size)
        _tile(s, size, UI["cream"])
        st = stick_picture(n, 34, 170)
        s.group("rotate(35 100 100) translate(83 15)")
        for part in st.body:
            s.raw(part)
        s.end()
        return s
    return draw


def _shape_choice(n):
    def draw():
        size = 200
        s = Svg(size, size)
        _tile(s, size, light(UI["blue"], 0.6))
        s.path(rrect_d(92, 118, 16, 66, 8), fill="#ffffff", stroke=OUT, sw=OWS)
        name = SHAPES[n]
        w, h = {"cloud": (130, 110), "heart": (128, 116), "star": (132, 132), "flower": (126, 126)}[name]
        pts = fluffy_outline(100, 84, w, h, name, amp=0.06)
        candy_body(s, pts, FLAVORS[1], seed=n, ow=OWS + 1)
        return s
    return draw


for _n in FLAVORS:
    add("GameImages/Selection/Flavors/%d" % _n, _flavor_choice(_n))
for _n in STICKS:
    add("GameImages/Selection/Sticks/%d" % _n, _stick_choice(_n))
for _n in SHAPES:
    add("GameImages/Selection/Shapes/%d" % _n, _shape_choice(_n))


@picture("GameImages/Selection/Balloon")
def _balloon():
    """A balloon that floats once across a selection scene along a curved path."""
    s = Svg(120, 220)
    s.path(P("M", 60, 140, "C", 44, 166, 76, 186, 58, 214), stroke=OUT, sw=4, cap="round")
    s.outlined(poly_d([(52, 146), (68, 146), (60, 132)]), UI["red"], ow=OWS)
    s.blob(E(60, 72, 48, 62), UI["red"])
    return s
