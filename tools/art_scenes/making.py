"""The making scene: the kitchen, the candy machine, the sugar bowl, the sugar, the candy in the
pan, the finished cotton candies and the scene's particles."""

import random

from art_common import (BG, FLAVORS, H, SHAPES, W, add, awning, bunting, candy_body, cloud_ds, cotton_candy,
                        fluffy_outline, picture, round_button, sky, soft_ellipse, sparkle_d, table)
from svglib import OUT, OW, OWS, UI, C, P, R, Svg, circle_d, dark, ellipse_d, inset, light, rrect_d


@picture("GameImages/Making Scene/Background")
def _making_bg():
    s = Svg(W, H)
    c1, c2 = BG["making"]
    sky(s, c1, c2)
    for row in range(11):
        for col in range(8):
            x, y = col * 100 - (50 if row % 2 else 0), 140 + row * 70
            s.path(rrect_d(x + 6, y + 6, 88, 58, 14), fill="#ffffff", opacity=0.35)
    awning(s, 100, 44, UI["teal"], "#ffffff", 8)
    bunting(s, 170, [FLAVORS[1], FLAVORS[3], FLAVORS[2], FLAVORS[4], FLAVORS[5], FLAVORS[6]])
    # a round window with clouds at the top left and a shelf of jars at the right
    s.blob(C(130, 340, 84), "#bfe8ff", glint=False)
    for d, bb in cloud_ds(120, 350, 110, 56):
        s.path(d, fill="#ffffff")
    s.path(P("M", 46, 340, "H", 214, "M", 130, 256, "V", 424), stroke=OUT, sw=OW)
    s.path(circle_d(130, 340, 84), stroke=OUT, sw=OW)
    s.blob(R(520, 380, 220, 22, 10), UI["wood"], glint=False)
    for i, n in enumerate((1, 3, 5)):
        x = 540 + i * 68
        s.blob(R(x, 300, 54, 80, 16), light(FLAVORS[n], 0.3), glint=True)
        s.path(rrect_d(x - 4, 292, 62, 20, 8), fill=dark(FLAVORS[n], 0.1), stroke=OUT, sw=OWS)
    table(s, 800, UI["wood"], UI["woodDark"])
    return s


MX, MY = 260, 210  # centre of the machine's pan in the frame picture
PRX, PRY = 236, 66  # the pan's rim radii


@picture("GameImages/Making Scene/Machine/Frame")
def _machine_frame():
    """The cotton candy machine: cabinet, and the pan's inside; Pan Front is drawn over the
    candy and sugar in the pan at the same place and size."""
    s = Svg(520, 580)
    # feet and cabinet
    for x in (110, 410):
        s.blob(R(x - 34, 530, 68, 40, 16), UI["purple"], glint=False)
    s.blob(R(60, 300, 400, 250, 40), UI["pink"], glint=False)  # its top is under the pan
    for i in range(6):
        x = 96 + i * 66
        s.path(rrect_d(x, 330, 26, 190, 13), fill="#ffffff", opacity=0.45)
    # the round place where the on and off buttons sit
    s.path(circle_d(260, 430, 74), fill=dark(UI["pink"], 0.25), stroke=OUT, sw=OW)
    s.path(circle_d(260, 430, 62), fill=light(UI["pink"], 0.55))
    # pan: outer wall back, then the dark inside
    s.path(ellipse_d(MX, MY, PRX + OW, PRY + OW), fill=OUT)
    s.path(ellipse_d(MX, MY, PRX, PRY), fill="#e8f6ff")
    s.path(ellipse_d(MX, MY + 10, PRX - 26, PRY - 18), fill="#b9dcf2")
    _pan_front_shape(s)
    # the spinning head in the middle
    s.blob(R(MX - 40, MY - 16, 80, 52, 18), "#d0d6e0", glint=False)
    s.path(ellipse_d(MX, MY - 14, 40, 12), fill="#eef2f7", stroke=OUT, sw=OWS)
    for x in (-24, 0, 24):
        s.path(circle_d(MX + x, MY + 8, 5), fill=OUT, opacity=0.6)
    return s


@picture("GameImages/Making Scene/Machine/Pan Front")
def _pan_front():
    s = Svg(520, 580)
    _pan_front_shape(s)
    return s


def _pan_front_shape(s):
    # front half of the rim down to the pan's curved bottom, joined to the cabinet top
    # The wall's outline is the usual width outside the shape and meets the rim's outline at its
    # ends; bevelled there, as a round join would stick out above the rim.
    front = P("M", MX - PRX, MY, "A", PRX, PRY, 0, 0, 0, MX + PRX, MY,
              "C", MX + PRX, MY + 110, MX + 150, MY + 146, MX, MY + 146,
              "C", MX - 150, MY + 146, MX - PRX, MY + 110, MX - PRX, MY, "Z")
    s.path(front, fill=OUT, stroke=OUT, sw=OW * 2, join="bevel")
    s.path(front, fill=s.linear([(0, "#ffffff"), (50, "#dff1ff"), (100, "#a9cfe8")], 0, 0, 0, 100))
    s.path(P("M", MX - PRX + 36, MY + 46, "C", MX - 180, MY + 96, MX - 100, MY + 118, MX - 40, MY + 124),
           stroke="#ffffff", sw=12, cap="round", opacity=0.9)
    s.path(P("M", MX - PRX, MY, "A", PRX, PRY, 0, 0, 0, MX + PRX, MY), stroke=OUT, sw=OWS)
    # a neck down to the cabinet
    s.path(rrect_d(MX - 70, MY + 140, 140, 20, 8), fill=UI["purple"], stroke=OUT, sw=OWS)


@picture("GameImages/Making Scene/Machine/Trigger Area")
def _trigger():
    s = Svg(420, 150)
    soft_ellipse(s, 210, 75, 200, 66, "#ffffff", 0.48, inner=0.4)
    return s


add("GameImages/Making Scene/Machine/On", lambda: round_button(120, UI["green"], "power"))
add("GameImages/Making Scene/Machine/Off", lambda: round_button(120, UI["red"], "power"))


@picture("GameImages/Making Scene/Bowl/Back")
def _bowl_back():
    """The sugar bowl's inside; the sugar (Sugar bowl/N) sits on it and Bowl/Front covers it."""
    s = Svg(260, 220)
    s.path(ellipse_d(130, 70, 118 + OW, 36 + OW), fill=OUT)
    s.path(ellipse_d(130, 70, 118, 36), fill=dark(UI["blue"], 0.3))
    s.path(ellipse_d(130, 76, 100, 26), fill=dark(UI["blue"], 0.45))
    return s


@picture("GameImages/Making Scene/Bowl/Front")
def _bowl_front():
    s = Svg(260, 220)
    inner = P("M", 12, 70, "A", 118, 36, 0, 0, 0, 248, 70, "C", 240, 154, 196, 200, 130, 200,
              "C", 64, 200, 20, 154, 12, 70, "Z")
    # the outline the usual width outside, meeting Back's rim outline; bevelled at the rim's
    # ends, where a round join would stick up above the rim
    s.path(inner, fill=OUT, stroke=OUT, sw=OW * 2, join="bevel")
    s.path(inner, fill=dark(UI["blue"], 0.15))
    # the lit face shares the rim and stops short on the lower right: a shrunk, nudged copy
    # would poke up over the rim at its right end
    lit = P("M", 12, 70, "A", 118, 36, 0, 0, 0, 248, 70, "C", 232, 146, 190, 186, 126, 188,
            "C", 62, 190, 18, 150, 12, 70, "Z")
    s.path(lit, fill=UI["blue"])
    # polka dots and a glint
    for x, y in ((70, 130), (130, 150), (190, 130), (100, 175), (160, 175)):
        s.path(circle_d(x, y, 10), fill="#ffffff", opacity=0.7)
    s.path(P("M", 34, 100, "C", 40, 140, 60, 164, 84, 176), stroke="#ffffff", sw=10, cap="round", opacity=0.8)
    s.path(P("M", 12, 70, "A", 118, 36, 0, 0, 0, 248, 70), stroke=light(UI["blue"], 0.5), sw=6)
    return s


def _sugar(n):
    def draw():
        s = Svg(210, 130)
        col = FLAVORS[n]
        heap = P("M", 10, 110, "C", 20, 60, 60, 24, 105, 22, "C", 150, 24, 190, 60, 200, 110,
                 "C", 170, 122, 40, 122, 10, 110, "Z")
        s.path(heap, fill=OUT, stroke=OUT, sw=OWS * 2)
        s.path(heap, fill=dark(col, 0.12))
        s.path(heap, fill=col, transform=inset((10, 22, 190, 100), 0.06))
        rnd = random.Random(n * 7)
        for _ in range(46):
            x, y = rnd.uniform(30, 180), rnd.uniform(40, 108)
            if y < 22 + (x - 105) ** 2 / 180 + 8:
                continue
            c = rnd.choice(["#ffffff", light(col, 0.6), dark(col, 0.2)])
            s.path(rrect_d(x, y, 7, 5, 2), fill=c, transform="rotate(%d %d %d)" % (rnd.randint(0, 90), x, y))
        s.path(P("M", 54, 52, "C", 70, 36, 90, 32, 104, 32), stroke="#ffffff", sw=8, cap="round", opacity=0.75)
        s.path(sparkle_d(150, 50, 12), fill="#ffffff")
        return s
    return draw


def _candy_in_machine(n):
    def draw():
        s = Svg(420, 230)
        pts = fluffy_outline(200, 136, 350, 170, "cloud", bumps=12, amp=0.08, phase=0.7)
        # a wisp to one side, so the flipping reads as spinning
        wisp = fluffy_outline(318, 72, 130, 96, "cloud", bumps=6, amp=0.1)
        candy_body(s, wisp, FLAVORS[n], swirls=False, seed=n)
        candy_body(s, pts, FLAVORS[n], seed=n + 40)
        return s
    return draw


def _sparkle_particle(n):
    def draw():
        s = Svg(64, 64)
        col = FLAVORS[n]
        s.path(circle_d(32, 32, 26), fill=col, opacity=0.25)
        s.path(sparkle_d(32, 32, 30, 0.3), fill=col)
        s.path(sparkle_d(32, 32, 20, 0.3), fill=light(col, 0.6))
        s.path(circle_d(32, 32, 6), fill="#ffffff")
        return s
    return draw


for _n in FLAVORS:
    add("GameImages/Making Scene/Sugar bowl/%d" % _n, _sugar(_n))
    add("GameImages/Making Scene/Candies in Machine/%d" % _n, _candy_in_machine(_n))
    add("GameImages/Making Scene/Particles/Sparkles/%d" % _n, _sparkle_particle(_n))
    for _s in SHAPES:
        add("GameImages/Making Scene/Cotton Candies/%d/%d" % (_s, _n), (lambda a, b: lambda: cotton_candy(a, b))(_s, _n))


@picture("GameImages/Making Scene/Particles/Sugar")
def _sugar_grain():
    s = Svg(28, 28)
    s.path(rrect_d(6, 8, 12, 9, 3), fill="#ffffff", transform="rotate(20 12 12)")
    s.path(rrect_d(16, 16, 8, 7, 2), fill="#ffffff", opacity=0.85)
    return s


@picture("GameImages/Making Scene/Crystal")
def _sugar_crystal():
    """A big sugar crystal that tumbles about in the spinning pan."""
    s = Svg(40, 40)
    s.blob(R(7, 7, 26, 26, 8), "#fff4fb", ow=3)
    s.path(rrect_d(12, 12, 8, 5, 2), fill="#ffffff")
    return s
