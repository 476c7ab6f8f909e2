"""The eating scene: the confetti room with its spotlight, the bite mark, the packet, its bow and
the eat-now prompt."""

import math
import random

from art_common import BG, H, W, bunting, picture, table
from svglib import OUT, OW, OWS, UI, C, P, Svg, circle_d, ellipse_d, mix, poly_d, rrect_d, smooth_closed_d

from .decoration_items import bow_drawing


EAT_BG = "#fff3e4"  # the flat colour behind the candy; the bite mark is filled with it


@picture("GameImages/Eating Scene/Background")
def _eating_bg():
    s = Svg(W, H)
    c1, c2 = BG["eating"]
    s.path(P("M 0 0 H", W, "V", H, "H 0 Z"), fill=c2)
    # a round, flat spotlight where the candy stands, so bite marks match what is behind them
    s.path(circle_d(W / 2, 470, 360), fill=mix(EAT_BG, c2, 0.5))
    s.path(circle_d(W / 2, 470, 330), fill=EAT_BG)
    rnd = random.Random(61)
    cols = [UI["pink"], UI["yellow"], UI["blue"], UI["green"], UI["purple"], UI["orange"]]
    for _ in range(70):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 860)
        if math.hypot(x - W / 2, y - 470) < 380:
            continue
        s.path(rrect_d(x, y, 18, 9, 4), fill=rnd.choice(cols), opacity=0.85,
               transform="rotate(%d %d %d)" % (rnd.randint(0, 180), x, y))
    bunting(s, 24, cols, sag=30)
    table(s, 860, UI["wood"], UI["woodDark"])
    return s


@picture("GameImages/Eating Scene/Bite")
def _bite():
    """A bite out of the candy: the scene's flat colour with a row of tooth scallops and a soft
    shade along the edge, so it reads as a hole on any flavour."""
    s = Svg(130, 110)
    cx, cy = 65, 58
    pts = []
    for i in range(40):
        a = 2 * math.pi * i / 40
        r = 48 + 5 * abs(math.sin(a * 4))
        pts.append((cx + r * math.cos(a), cy + r * 0.82 * math.sin(a)))
    d = smooth_closed_d(pts)
    s.path(d, fill=OUT, opacity=0.18, transform="translate(0 5)")
    s.path(d, fill=EAT_BG)
    s.path(d, stroke=OUT, sw=12, opacity=0.1)
    s.path(d, stroke=OUT, sw=3, opacity=0.35)
    # a few crumbs
    for x, y, r in ((18, 20, 4), (112, 24, 3), (20, 96, 3), (108, 92, 4)):
        s.path(circle_d(x, y, r), fill=OUT, opacity=0.2)
    return s


@picture("GameImages/Eating Scene/Packet")
def _packet():
    """A clear wrapper over the candy on the stick (candy 340 wide sits in its top)."""
    s = Svg(400, 480)
    bag = P("M", 40, 60, "C", 20, 160, 20, 300, 130, 400, "L", 170, 440, "H", 230, "L", 270, 400,
            "C", 380, 300, 380, 160, 360, 60, "C", 300, 10, 100, 10, 40, 60, "Z")
    s.path(bag, fill="#eaf6ff", opacity=0.42)
    s.path(bag, stroke=OUT, sw=OW, opacity=0.9)
    s.path(P("M", 80, 80, "C", 60, 160, 64, 260, 120, 340), stroke="#ffffff", sw=14, cap="round", opacity=0.8)
    s.path(P("M", 310, 90, "C", 326, 140, 326, 190, 316, 230), stroke="#ffffff", sw=9, cap="round", opacity=0.7)
    # the gathered neck below the bow
    s.path(P("M", 170, 440, "L", 150, 474, "H", 250, "L", 230, 440, "Z"), fill="#eaf6ff", stroke=OUT, sw=OWS, opacity=0.8)
    return s


@picture("GameImages/Eating Scene/Bow")
def _eat_bow():
    s = Svg(160, 110)
    bow_drawing(UI["red"], "dots")(s)
    return s


@picture("GameImages/Eating Scene/Eat Now")
def _eat_now():
    """Prompt: a round bubble with a big chomping mouth and a pointer, no words."""
    s = Svg(220, 220)
    s.path(poly_d([(90, 180), (130, 180), (110, 214)]), fill=OUT, stroke=OUT, sw=OW * 2)
    s.blob(C(110, 100, 88), UI["yellow"], glint=False)
    s.glint((40, 20, 60, 60), scale=0.8)
    s.path(poly_d([(94, 176), (126, 176), (110, 204)]), fill=UI["yellow"])
    mouth = P("M", 58, 84, "Q", 110, 104, 162, 84, "Q", 156, 156, 110, 158, "Q", 64, 156, 58, 84, "Z")
    s.path(mouth, fill="#7a2e4c", stroke=OUT, sw=5)
    for x in (84, 110, 136):
        s.path(rrect_d(x - 10, 90, 20, 16, 5), fill="#ffffff", stroke=OUT, sw=2)
    s.path(ellipse_d(110, 140, 26, 12), fill="#ff7a9c")
    for x in (74, 146):
        s.path(ellipse_d(x, 56, 9, 12), fill=OUT)
    return s
