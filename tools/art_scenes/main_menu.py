"""The main menu: the bubble-lettered title, the play button and the sky with its candy hills."""

import random

from art_common import BG, FLAVORS, H, W, cloud_ds, dots, mascot_picture, picture, round_button, sky, sparkle_d, twinkles
from svglib import OUT, OW, OWS, UI, C, P, Svg, arc_pts, dark, ellipse_d, mix, rrect_d, smooth_open_d


# Bubble lettering: each glyph is a few strokes in a box 100 units tall (x-height from 40),
# drawn as a wide dark stroke under a coloured one, so the letters need no font.
GLYPHS = {
    "V": (64, [P("M", 6, 8, "L", 32, 96, "L", 58, 8)]),
    "Z": (62, [P("M", 8, 10, "H", 54, "L", 8, 92, "H", 56)]),
    "e": (58, [P("M", 10, 70, "H", 48, "C", 48, 52, 40, 44, 29, 44, "C", 16, 44, 8, 56, 8, 70,
                 "C", 8, 86, 18, 96, 31, 96, "C", 39, 96, 45, 93, 49, 88)]),
    "z": (54, [P("M", 8, 46, "H", 46, "L", 8, 94, "H", 48)]),
    "v": (56, [P("M", 6, 46, "L", 28, 94, "L", 50, 46)]),
    "i": (28, [P("M", 14, 52, "V", 94), P("M", 14, 22, "L", 14, 22.5)]),
    "r": (46, [P("M", 12, 48, "V", 94), P("M", 12, 66, "C", 16, 52, 28, 44, 42, 47)]),
    "o": (58, [ellipse_d(29, 70, 21, 25)]),
}


def lettering(s, text, x, y, scale, colors, stroke=20, arch=0.0):
    """Draw bubble letters; arch lifts the middle letters into a gentle smile curve."""
    placed = []
    cx = x
    total = sum(GLYPHS[ch][0] for ch in text) * scale
    for i, ch in enumerate(text):
        adv, strokes = GLYPHS[ch]
        mid = (cx + adv * scale / 2 - x) / total - 0.5
        dy = arch * (4 * mid * mid - 1)
        rot = mid * arch * 0.25
        tf = "translate(%g %g) scale(%g) rotate(%g %g 60)" % (round(cx, 1), round(y + dy, 1), scale, round(rot, 2), adv / 2)
        placed.append((tf, strokes, colors[i % len(colors)]))
        cx += adv * scale
    ow = 7.0
    for tf, strokes, _ in placed:  # soft drop shadow
        for d in strokes:
            s.path(d, stroke=OUT, sw=stroke + ow * 2, cap="round", opacity=0.25,
                   transform=tf + " translate(0 7)")
    for tf, strokes, _ in placed:
        for d in strokes:
            s.path(d, stroke=OUT, sw=stroke + ow * 2, cap="round", transform=tf)
    for tf, strokes, col in placed:
        for d in strokes:
            s.path(d, stroke=dark(col, 0.18), sw=stroke, cap="round", transform=tf)
            s.path(d, stroke=col, sw=stroke * 0.72, cap="round", transform=tf + " translate(-1.5 -2.5)")
            s.path(d, stroke="#ffffff", sw=stroke * 0.18, cap="round", opacity=0.7, transform=tf + " translate(-3.5 -5)")
    return total


@picture("GameImages/Main Menu/Title")
def _title():
    s = Svg(720, 250)
    text = "VezeviZeror"
    cols = [FLAVORS[1], FLAVORS[2], FLAVORS[3], FLAVORS[4], FLAVORS[5], FLAVORS[6]]
    scale = 1.12
    total = sum(GLYPHS[ch][0] for ch in text) * scale
    lettering(s, text, (720 - total) / 2, 70, scale, cols, stroke=22, arch=26)
    rnd = random.Random(5)
    for x, y, r in ((30, 40, 20), (690, 50, 22), (360, 26, 14), (120, 210, 12), (610, 214, 14)):
        s.path(sparkle_d(x, y, r), fill="#ffffff", stroke=OUT, sw=3)
        s.path(sparkle_d(x, y, r * 0.6), fill=UI["yellow"])
    return s


@picture("GameImages/Main Menu/Play")
def _play():
    s = round_button(240, UI["green"], "play", icon_scale=0.6, ow=8)
    return s


@picture("GameImages/Main Menu/Background")
def _menu_bg():
    s = Svg(W, H)
    sky(s, *BG["menu"])
    # rainbow: its outer band stays inside the picture's sides, so the mirrored copies a wide
    # window shows beside it stand as rainbows of their own instead of running into it as a W
    cols = [UI["red"], UI["orange"], UI["yellow"], UI["green"], UI["blue"], UI["purple"]]
    cx, cy = W / 2, 700
    for i, c in enumerate(cols):
        r = 352 - i * 30
        # the bands run on down behind the hills, so none ends in mid-air
        s.path(P("M", cx - r, 840, "V", cy, "A", r, r, 0, 0, 1, cx + r, cy, "V", 840), stroke=c, sw=30, opacity=0.55)
    rnd = random.Random(7)
    for (x, y, w, h) in ((130, 170, 200, 90), (600, 120, 220, 100), (660, 420, 170, 76), (90, 470, 160, 70)):
        for d, bb in cloud_ds(x, y, w, h):
            s.path(d, fill="#ffffff", stroke=mix("#ffffff", OUT, 0.15), sw=8)
        for d, bb in cloud_ds(x, y, w, h):
            s.path(d, fill="#ffffff")
    twinkles(s, rnd, 14, (20, 20, W - 20, 600), rmin=8, rmax=16, opacity=0.9)
    # candy hills with lollipop trees
    # the hills' outlines run past the picture's edges, so no outline frames the screen
    s.path(P("M -20 770 C 150 690 300 700 420 770 C 540 700 660 690 790 738 V 1044 H -20 Z"), fill=UI["teal"], stroke=OUT, sw=OW)
    s.path(P("M -20 862 C 200 800 420 820 790 852 V 1044 H -20 Z"), fill=mix(UI["green"], "#ffffff", 0.2), stroke=OUT, sw=OW)
    # the round buttons stand in a row across y 837..947: the trees keep clear of it, so no
    # button looks doubled by a lollipop behind it
    for x, y, c in ((80, 800, FLAVORS[1]), (690, 790, FLAVORS[5]), (568, 740, FLAVORS[3]), (200, 740, FLAVORS[2])):
        s.path(rrect_d(x - 6, y - 10, 12, 90, 6), fill="#ffffff", stroke=OUT, sw=OWS)
        s.blob(C(x, y - 40, 38), c, ow=OWS)
        s.path(smooth_open_d(arc_pts(x, y - 40, 22, 22, 0, 300, 10)), stroke="#ffffff", sw=6, cap="round", opacity=0.8)
    dots(s, rnd, 24, (0, 880, W, H), ["#ffffff", UI["pink"], UI["yellow"]], 4, 9, 0.7)
    return s


@picture("GameImages/Main Menu/Cloud")
def _menu_cloud():
    """A cloud that drifts in front of the painted sky (the main menu's wandering clouds)."""
    s = Svg(240, 130)
    for d, bb in cloud_ds(120, 66, 200, 96):
        s.path(d, fill="#ffffff", stroke=mix("#ffffff", OUT, 0.15), sw=8)
    for d, bb in cloud_ds(120, 66, 200, 96):
        s.path(d, fill="#ffffff")
    s.path(ellipse_d(92, 50, 26, 10), fill=mix("#ffffff", UI["blue"], 0.12), opacity=0.6)
    return s


@picture("GameImages/Main Menu/Mascot")
def _menu_mascot():
    """The cotton candy friend, small, wandering beside the play button."""
    return mascot_picture(200, 260, 100, 84, 0.52, FLAVORS[2])
