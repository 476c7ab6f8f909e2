"""The pictures of every scene, registered by resource path (without extension). Folder names
that the game's code builds from choice numbers are fixed; the others are listed in README.md."""

import math
import random

import icons
from art_common import (BG, FLAVORS, H, SHAPES, STICKS, W, add, awning, bunting, candy_body, cloud_ds,
                        cotton_candy, dots, fluffy_outline, mascot, picture, round_button, sky,
                        sparkle_d, square_button, stick_picture, table, twinkles, wall_stripes)
from svglib import (clip_poly, OUT, OW, OWS, UI, C, E, P, R, Svg, arc_pts, circle_d, dark, ellipse_d, heart_d,
                    inset, light, mix, poly_d, pts_bbox, rounded_poly_d, rrect_d, smooth_closed_d,
                    smooth_open_d, star_d)

# ================================================================ shell: buttons everywhere

BUTTONS = {
    # name: (icon, colour, size)
    "Home": ("home", UI["orange"], 100),
    "Restart": ("restart", UI["teal"], 100),
    "Camera": ("camera", UI["purple"], 100),
    "Rate": ("star", UI["yellow"], 100),
    "Like": ("like", UI["blue"], 100),
    "Music On": ("music", UI["pink"], 100),
    "Music Off": ("music_off", UI["grey"], 100),
    "Sound On": ("sound", UI["green"], 100),
    "Sound Off": ("sound_off", UI["grey"], 100),
    "More Games": ("grid", UI["blue"], 120),
    "Next": ("next", UI["green"], 132),
    "Back": ("back", UI["orange"], 132),
    "Close": ("cross", UI["red"], 100),
    "Yes": ("check", UI["green"], 150),
    "No": ("cross", UI["red"], 150),
    "Policy": ("document", UI["blue"], 110),
    "Accept": ("check", UI["green"], 150),
}


def _button(icon, color, size):
    return lambda: round_button(size, color, icon)


for _name, (_icon, _col, _size) in BUTTONS.items():
    add("GameImages/Buttons/" + _name, _button(_icon, _col, _size))


def _settings(color, pressed=False):
    def draw():
        s = Svg(110, 110)
        if pressed:
            s.blob(C(55, 57, 47), dark(color, 0.12), glint=False)
        else:
            s.blob(C(55, 55, 48), color)
        icons.draw(s, "gear", 20, 21 if not pressed else 23, 70, "#ffffff", color)
        return s
    return draw


add("GameImages/Settings/Normal", _settings(UI["purple"]))
add("GameImages/Settings/Pressed", _settings(UI["purple"], pressed=True))
add("GameImages/Settings/Disabled", _settings(UI["grey"]))


@picture("GameImages/Common/Black")
def _black():
    s = Svg(W, H)
    s.path(P("M 0 0 H", W, "V", H, "H 0 Z"), fill="#000000")
    return s


@picture("GameImages/Common/Dim")
def _dim():
    s = Svg(W, H)
    s.path(P("M 0 0 H", W, "V", H, "H 0 Z"), fill="#2a1630", opacity=0.55)
    return s


@picture("GameImages/Common/Toast")
def _toast():
    s = Svg(560, 96)
    s.path(rrect_d(4, 4, 552, 88, 44), fill=UI["toast"], opacity=0.88)
    s.path(rrect_d(4, 4, 552, 88, 44), stroke="#ffffff", sw=4, opacity=0.5)
    return s


@picture("GameImages/Help/Hand")
def _hand():
    """A pointing hand; its fingertip is at about (143, 24) of the 180 x 200 picture, pointing up-right."""
    s = Svg(180, 200)
    skin, cuff = "#ffe0c4", UI["blue"]
    s.group("rotate(35 90 100)")
    finger = rrect_d(72, 4, 36, 104, 18)
    palm = P("M", 46, 78, "C", 46, 66, 64, 62, 72, 70, "L", 108, 70, "C", 120, 66, 136, 70, 136, 86,
             "C", 150, 86, 152, 100, 148, 112, "C", 150, 136, 136, 160, 110, 166, "L", 76, 166,
             "C", 56, 160, 44, 140, 44, 120, "Z")
    cuffd = rrect_d(64, 158, 64, 36, 12)
    for d in (finger, palm, cuffd):
        s.path(d, fill=OUT, stroke=OUT, sw=OWS * 2)
    s.path(palm, fill=dark(skin, 0.12))
    s.path(palm, fill=skin, transform=inset((44, 62, 108, 104), 0.05))
    s.path(finger, fill=skin)
    s.path(cuffd, fill=cuff)
    for x in (96, 116, 134):
        s.path(P("M", x, 90, "Q", x + 2, 104, x - 2, 116), stroke=dark(skin, 0.35), sw=3, cap="round")
    s.path(rrect_d(80, 10, 12, 40, 6), fill="#ffffff", opacity=0.6)
    s.path(P("M", 74, 30, "H", 106), stroke=dark(skin, 0.2), sw=3, cap="round", opacity=0.6)
    s.end()
    return s


# ================================================================ splash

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


def soft_ellipse(s, cx, cy, rx, ry, color, peak, rings=14, inner=0.25):
    """A soft-edged ellipse as many faint rings stacked up (the reader draws radial gradients
    circular in a wide box): peak opacity in the middle, fading out to nothing at the rim."""
    op = 1 - (1 - peak) ** (1 / rings)
    for i in range(rings):
        k = 1 - (1 - inner) * i / (rings - 1)
        s.path(ellipse_d(cx, cy, rx * k, ry * k), fill=color, opacity=round(op, 3))


# ================================================================ app icon

@picture("GameImages/App Icon")
def _app_icon():
    s = Svg(512, 512)
    s.path(rrect_d(0, 0, 512, 512, 110), fill=s.radial([(0, "#ffffff"), (50, "#ffd3e7"), (100, "#ff9cc8")], 50, 40, 70))
    rnd = random.Random(3)
    twinkles(s, rnd, 10, (30, 30, 480, 480), rmin=10, rmax=22, opacity=0.9)
    mascot(s, 256, 196, 1.05, eyes_open=True)
    return s


# ================================================================ main menu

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
    # rainbow
    cols = [UI["red"], UI["orange"], UI["yellow"], UI["green"], UI["blue"], UI["purple"]]
    cx, cy = W / 2, 700
    for i, c in enumerate(cols):
        r = 470 - i * 30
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
    for x, y, c in ((80, 800, FLAVORS[1]), (690, 790, FLAVORS[5]), (560, 900, FLAVORS[3]), (200, 930, FLAVORS[2])):
        s.path(rrect_d(x - 6, y - 10, 12, 90, 6), fill="#ffffff", stroke=OUT, sw=OWS)
        s.blob(C(x, y - 40, 38), c, ow=OWS)
        s.path(smooth_open_d(arc_pts(x, y - 40, 22, 22, 0, 300, 10)), stroke="#ffffff", sw=6, cap="round", opacity=0.8)
    dots(s, rnd, 24, (0, 880, W, H), ["#ffffff", UI["pink"], UI["yellow"]], 4, 9, 0.7)
    return s


# ================================================================ dialogs

def _panel(w, h, color=None, edge=None):
    s = Svg(w, h)
    color = color or UI["panel"]
    edge = edge or UI["panelEdge"]
    s.path(rrect_d(OW, OW + 8, w - 2 * OW, h - 2 * OW - 8, 48), fill=OUT, opacity=0.25)
    s.path(rrect_d(OW, OW, w - 2 * OW, h - 2 * OW - 8, 48), fill=edge, stroke=OUT, sw=OW)
    s.path(rrect_d(OW + 18, OW + 18, w - 2 * OW - 36, h - 2 * OW - 44, 34), fill=color)
    s.path(rrect_d(OW + 40, OW + 8, w * 0.3, 6, 3), fill="#ffffff", opacity=0.7)
    rnd = random.Random(w + h)
    for _ in range(10):
        x, y = rnd.uniform(40, w - 40), rnd.uniform(40, h - 60)
        s.path(circle_d(x, y, rnd.uniform(5, 10)), fill=edge, opacity=0.45)
    return s


@picture("GameImages/Dialogs/Panel")
def _dialog_panel():
    return _panel(600, 560)


def _dialog(icon, color, extra=None):
    def draw():
        s = _panel(600, 560)
        s.blob(C(300, 200, 130), color)
        icons.draw(s, icon, 300 - 95, 200 - 95, 190, "#ffffff", color, ow=6)
        if extra:
            extra(s)
        return s
    return draw


def _stars_row(s):
    for i in range(5):
        x = 160 + i * 70
        s.path(star_d(x, 354, 26, 12, 5, round_=0.12), fill=OUT, stroke=OUT, sw=8)
        s.path(star_d(x, 354, 26, 12, 5, round_=0.12), fill=UI["yellow"])


def _video_gift(s):
    s.blob(C(430, 300, 56), UI["yellow"], ow=OWS)
    icons.draw(s, "gift", 388, 258, 84, "#ffffff", UI["yellow"])


add("GameImages/Dialogs/Home", _dialog("home", UI["orange"]))
add("GameImages/Dialogs/Restart", _dialog("restart", UI["teal"]))
add("GameImages/Dialogs/Rate", _dialog("heart", UI["pink"], _stars_row))
add("GameImages/Dialogs/Exit", _dialog("door", UI["purple"]))
add("GameImages/Dialogs/Watch Video", _dialog("video", UI["blue"], _video_gift))
add("GameImages/Dialogs/Privacy", _dialog("shield", UI["blue"]))


# ================================================================ loading

@picture("GameImages/Loading/Background")
def _loading_bg():
    s = Svg(W, H)
    sky(s, *BG["loading"])
    rnd = random.Random(21)
    for row in range(12):
        for col in range(9):
            x = col * 96 + (48 if row % 2 else 0)
            y = row * 96 + 30
            s.path(circle_d(x, y, 16), fill="#ffffff", opacity=0.35)
    twinkles(s, rnd, 18, (20, 20, W - 20, H - 20), rmin=8, rmax=18, opacity=0.9)
    # the mascot waves from the middle while the bar fills
    mascot(s, W / 2, 380, 0.9, eyes_open=True, color=FLAVORS[5])
    return s


@picture("GameImages/Loading/Track")
def _loading_track():
    s = Svg(560, 72)
    s.path(rrect_d(OW, OW, 560 - 2 * OW, 72 - 2 * OW, 30), fill=mix(UI["purple"], OUT, 0.35), stroke=OUT, sw=OW)
    s.path(rrect_d(OW + 8, OW + 6, 560 - 2 * OW - 16, 14, 7), fill=OUT, opacity=0.3)
    return s


@picture("GameImages/Loading/Bar")
def _loading_bar():
    """The filling: the same size as the track, drawn over it and slid in from the left."""
    s = Svg(560, 72)
    d = rrect_d(OW + 6, OW + 6, 560 - 2 * OW - 12, 72 - 2 * OW - 12, 24)
    s.path(d, fill=UI["pink"])
    sw_ = 44
    y0, y1 = OW + 6, 72 - OW - 6
    for i in range(14):
        x = OW + 6 + i * sw_ - 20
        band = clip_poly([(x, y1), (x + 22, y0), (x + 44, y0), (x + 22, y1)], OW + 30, y0, 560 - OW - 30, y1)
        if len(band) >= 3:
            s.path(poly_d(band), fill="#ffffff", opacity=0.35)
    s.path(rrect_d(OW + 18, OW + 10, 560 - 2 * OW - 36, 8, 4), fill="#ffffff", opacity=0.6)
    return s


@picture("GameImages/Loading/Rider")
def _loading_rider():
    """A small candy friend that can ride along the bar's front edge."""
    s = Svg(150, 160)
    mascot(s, 75, 62, 0.36, eyes_open=True, color=FLAVORS[1])
    return s


@picture("GameImages/Loading/Cover")
def _loading_cover():
    """Rim of the track drawn over the bar, so the bar looks as if it filled the groove."""
    s = Svg(560, 72)
    s.path(rrect_d(OW, OW, 560 - 2 * OW, 72 - 2 * OW, 30), stroke=OUT, sw=OW)
    return s


# ================================================================ selection scenes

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


# ================================================================ making scene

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
for _n in STICKS:
    add("GameImages/Decoration Scene/Sticks/Images/%d" % _n, (lambda k: lambda: stick_picture(k))(_n))


@picture("GameImages/Making Scene/Particles/Sugar")
def _sugar_grain():
    s = Svg(28, 28)
    s.path(rrect_d(6, 8, 12, 9, 3), fill="#ffffff", transform="rotate(20 12 12)")
    s.path(rrect_d(16, 16, 8, 7, 2), fill="#ffffff", opacity=0.85)
    return s


# ================================================================ decoration scene

@picture("GameImages/Decoration Scene/Background")
def _decoration_bg():
    s = Svg(W, H)
    c1, c2 = BG["decoration"]
    sky(s, c1, c2)
    rnd = random.Random(41)
    for row in range(13):
        for col in range(9):
            x, y = col * 90 + (45 if row % 2 else 0), 40 + row * 80
            s.path(circle_d(x, y, 12), fill=rnd.choice([UI["pink"], UI["purple"], UI["blue"], "#ffffff"]), opacity=0.28)
    bunting(s, 30, [FLAVORS[5], FLAVORS[1], FLAVORS[3], FLAVORS[2], FLAVORS[4], FLAVORS[6]], sag=34)
    twinkles(s, rnd, 12, (20, 140, W - 20, 760), rmin=8, rmax=16, opacity=0.9)
    # balloons in the corners
    for x, y, c in ((70, 260, UI["pink"]), (690, 300, UI["teal"]), (120, 360, UI["yellow"])):
        s.path(P("M", x, y + 56, "C", x + 14, y + 110, x - 14, y + 150, x + 4, y + 210), stroke=OUT, sw=3)
        s.blob(E(x, y, 44, 54), c, ow=OWS)
        s.path(poly_d([(x - 8, y + 62), (x + 8, y + 62), (x, y + 52)]), fill=c, stroke=OUT, sw=3)
    table(s, 840, light(UI["purple"], 0.3), UI["purple"])
    return s


@picture("GameImages/Decoration Scene/Holder")
def _holder():
    """A stand the candy stick stands in; the stick is drawn first, the holder over its foot."""
    s = Svg(240, 200)
    s.blob(E(120, 176, 104, 20), dark(UI["pink"], 0.15), glint=False)
    cup = P("M", 50, 40, "H", 190, "L", 170, 170, "C", 150, 186, 90, 186, 70, 170, "Z")
    s.blob((cup, (50, 40, 140, 140)), UI["pink"])
    for x in (82, 120, 158):
        s.path(circle_d(x, 110, 9), fill="#ffffff", opacity=0.7)
    s.blob(R(36, 24, 168, 32, 16), light(UI["pink"], 0.3), glint=False)
    s.path(ellipse_d(120, 38, 22, 7), fill=OUT)
    return s


@picture("GameImages/Decoration Scene/Sub Item Bar")
def _sub_bar():
    s = Svg(768, 170)
    s.path(rrect_d(-40, 4, 848, 210, 56), fill=OUT)
    s.path(rrect_d(-40, 4 + OW, 848, 200, 50), fill=UI["panelEdge"])
    s.path(rrect_d(-20, 24, 808, 180, 36), fill=UI["panel"])
    return s


@picture("GameImages/Decoration Scene/Tools/Bar")
def _tool_bar():
    s = Svg(130, 600)
    s.path(rrect_d(OW, OW, 130 - 2 * OW, 600 - 2 * OW, 60), fill=UI["panelEdge"], stroke=OUT, sw=OW, opacity=0.95)
    s.path(rrect_d(OW + 12, OW + 12, 130 - 2 * OW - 24, 600 - 2 * OW - 24, 48), fill=UI["panel"], opacity=0.9)
    return s


for _name, _icon, _col in (("Delete", "trash", UI["red"]), ("Rotate Left", "rotate_left", UI["blue"]),
                           ("Rotate Right", "rotate_right", UI["blue"]), ("Zoom In", "zoom_in", UI["green"]),
                           ("Zoom Out", "zoom_out", UI["orange"])):
    add("GameImages/Decoration Scene/Tools/" + _name, (lambda i, c: lambda: round_button(100, c, i))(_icon, _col))

CATEGORY_TINT = {"Faces": UI["yellow"], "Bows": UI["pink"], "Stickers": UI["blue"], "Toppings": UI["green"]}
for _name, _icon in (("Faces", "smiley"), ("Bows", "bow"), ("Stickers", "sticker"), ("Toppings", "sprinkles")):
    add("GameImages/Decoration Scene/Categories/" + _name,
        (lambda i, c: lambda: round_button(120, c, i, icon_scale=0.66))(_icon, light(CATEGORY_TINT[_name], 0.15)))


# ---------------------------------------------------------------- sticker and topping drawings
# Each draws in its own box (size given in the table) so that the same drawing serves as the
# placed picture and, scaled down, inside the thumbnail.

# The die-cut border reaches 11 units outside a sticker's shape, and the shapes are drawn
# in the whole 120 x 120 box; each sticker is drawn scaled down about the box's middle so the
# border stays inside the picture, with its widths scaled up again to keep the house outline.
STICKER_FIT = 0.84


def sticker_outline(s, ds, color, white=7):
    """A sticker: the shape with a white die-cut border and the dark outline outside it."""
    if isinstance(ds, str):
        ds = [ds]
    white /= STICKER_FIT
    for d in ds:
        s.path(d, fill=OUT, stroke=OUT, sw=2 * white + 2 * OWS / STICKER_FIT)
    for d in ds:
        s.path(d, fill="#ffffff", stroke="#ffffff", sw=2 * white)
    for d in ds:
        s.path(d, fill=color)


def _st_star(s):
    d = star_d(60, 63, 50, 23, 5, round_=0.14)
    sticker_outline(s, d, UI["yellow"])
    s.path(star_d(55, 58, 28, 13, 5, round_=0.14), fill=light(UI["yellow"], 0.5))
    _cute_face(s, 60, 68, 0.5)


def _st_heart(s):
    sticker_outline(s, heart_d(60, 62, 96, 86), UI["pink"])
    s.path(ellipse_d(40, 44, 12, 8), fill="#ffffff", opacity=0.7, transform="rotate(-35 40 44)")
    _cute_face(s, 60, 64, 0.5)


def _st_rainbow(s):
    cols = [UI["red"], UI["orange"], UI["yellow"], UI["green"], UI["blue"]]
    outer = P("M", 10, 86, "A", 50, 50, 0, 0, 1, 110, 86, "H", 86, "A", 26, 26, 0, 0, 0, 34, 86, "Z")
    sticker_outline(s, outer, cols[0])
    for i, c in enumerate(cols[1:], 1):
        r = 50 - i * 5
        s.path(P("M", 60 - r, 86, "A", r, r, 0, 0, 1, 60 + r, 86, "H", 60 + r - 5, "A", r - 5, r - 5, 0, 0, 0, 60 - r + 5, 86, "Z"), fill=c)
    for x in (26, 90):
        sticker_outline(s, [circle_d(x - 8, 92, 10), circle_d(x + 4, 86, 13), circle_d(x + 14, 94, 9)], "#ffffff", white=3)


def _st_moon(s):
    d = P("M", 74, 12, "A", 50, 50, 0, 1, 0, 108, 80, "A", 40, 40, 0, 0, 1, 74, 12, "Z")
    sticker_outline(s, d, UI["purple"])
    s.path(circle_d(50, 70, 6), fill=dark(UI["purple"], 0.1))
    s.path(circle_d(40, 48, 4), fill=dark(UI["purple"], 0.1))
    s.path(sparkle_d(94, 32, 10), fill=UI["yellow"], stroke=OUT, sw=2)


def _st_sun(s):
    rays = []
    for i in range(10):
        a = math.radians(i * 36)
        rays.append((60 + 54 * math.cos(a), 60 + 54 * math.sin(a)))
        a2 = math.radians(i * 36 + 18)
        rays.append((60 + 40 * math.cos(a2), 60 + 40 * math.sin(a2)))
    sticker_outline(s, rounded_poly_d(rays, 0.2), UI["orange"])
    s.path(circle_d(60, 60, 32), fill=UI["yellow"], stroke=OUT, sw=3)
    _cute_face(s, 60, 62, 0.55)


def _st_flower(s):
    petals = [circle_d(60 + 30 * math.cos(math.radians(a)), 60 + 30 * math.sin(math.radians(a)), 22) for a in range(-90, 270, 72)]
    sticker_outline(s, petals, UI["pink"])
    for a in range(-90, 270, 72):
        x, y = 60 + 32 * math.cos(math.radians(a)), 60 + 32 * math.sin(math.radians(a))
        s.path(circle_d(x, y, 9), fill=light(UI["pink"], 0.5))
    s.path(circle_d(60, 60, 18), fill=UI["yellow"], stroke=OUT, sw=3)


def _st_butterfly(s):
    wings = [P("M", 60, 56, "C", 40, 10, 6, 14, 12, 44, "C", 16, 64, 40, 66, 60, 60, "Z"),
             P("M", 60, 56, "C", 80, 10, 114, 14, 108, 44, "C", 104, 64, 80, 66, 60, 60, "Z"),
             P("M", 60, 62, "C", 40, 62, 18, 76, 28, 98, "C", 40, 110, 56, 90, 60, 66, "Z"),
             P("M", 60, 62, "C", 80, 62, 102, 76, 92, 98, "C", 80, 110, 64, 90, 60, 66, "Z")]
    sticker_outline(s, wings, UI["teal"])
    for x, y, r in ((34, 40, 10), (86, 40, 10), (40, 84, 7), (80, 84, 7)):
        s.path(circle_d(x, y, r), fill=UI["yellow"])
    s.path(rrect_d(54, 30, 12, 70, 6), fill=OUT)
    s.path(P("M", 58, 32, "C", 52, 18, 46, 14, 40, 14, "M", 62, 32, "C", 68, 18, 74, 14, 80, 14), stroke=OUT, sw=3, cap="round")


def _st_crown(s):
    d = rounded_poly_d([(14, 92), (10, 34), (36, 60), (60, 20), (84, 60), (110, 34), (106, 92)], 0.12)
    sticker_outline(s, d, UI["yellow"])
    s.path(rrect_d(16, 78, 88, 14, 6), fill=UI["orange"])
    for x, c in ((34, UI["red"]), (60, UI["blue"]), (86, UI["green"])):
        s.path(circle_d(x, 66, 7), fill=c, stroke=OUT, sw=2)


def _st_gem(s):
    d = poly_d([(30, 24), (90, 24), (112, 50), (60, 108), (8, 50)])
    sticker_outline(s, d, UI["blue"])
    s.path(poly_d([(30, 24), (45, 50), (8, 50)]), fill=light(UI["blue"], 0.5))
    s.path(poly_d([(45, 50), (75, 50), (60, 108)]), fill=light(UI["blue"], 0.3))
    s.path(poly_d([(90, 24), (112, 50), (75, 50)]), fill=dark(UI["blue"], 0.1))
    s.path(P("M", 8, 50, "H", 112, "M", 45, 50, "L", 60, 24, "L", 75, 50), stroke=OUT, sw=2, opacity=0.5)


def _st_ladybug(s):
    body = circle_d(60, 64, 44)
    sticker_outline(s, [body, circle_d(60, 26, 20)], UI["red"])
    s.path(circle_d(60, 26, 20), fill=OUT)
    s.path(P("M", 60, 24, "V", 108), stroke=OUT, sw=4)
    for x, y in ((40, 54), (80, 54), (36, 82), (84, 82), (60, 96)):
        s.path(circle_d(x, y, 8), fill=OUT)
    for x in (52, 68):
        s.path(circle_d(x, 22, 4), fill="#ffffff")


def _st_cloud(s):
    parts = [circle_d(38, 68, 26), circle_d(64, 52, 32), circle_d(90, 70, 22), rrect_d(16, 66, 92, 30, 15)]
    sticker_outline(s, parts, "#e8f4ff")
    _cute_face(s, 60, 70, 0.5)


def _st_balloon(s):
    sticker_outline(s, [ellipse_d(60, 48, 38, 44), poly_d([(52, 96), (68, 96), (60, 88)])], UI["red"])
    s.path(P("M", 60, 96, "C", 70, 104, 50, 108, 60, 116), stroke=OUT, sw=3, cap="round")
    s.path(ellipse_d(46, 32, 9, 14), fill="#ffffff", opacity=0.7, transform="rotate(25 46 32)")


def _cute_face(s, cx, cy, k):
    for dx in (-16, 16):
        s.path(ellipse_d(cx + dx * k * 2, cy - 4 * k * 2, 3.5 * k * 2, 4.5 * k * 2), fill=OUT)
    s.path(P("M", cx - 9 * k * 2, cy + 4 * k * 2, "Q", cx, cy + 12 * k * 2, cx + 9 * k * 2, cy + 4 * k * 2), stroke=OUT, sw=3 * k * 2, cap="round")
    for dx in (-26, 26):
        s.path(ellipse_d(cx + dx * k * 2, cy + 3 * k * 2, 5 * k * 2, 3 * k * 2), fill="#ff7fa8", opacity=0.7)


def _fitted(draw, k=STICKER_FIT, size=120):
    def fitted(s):
        s.group("translate(%g %g) scale(%g)" % (round(size / 2 * (1 - k), 2), round(size / 2 * (1 - k), 2), k))
        draw(s)
        s.end()
    return fitted


STICKERS = [_fitted(d) for d in (_st_star, _st_heart, _st_rainbow, _st_moon, _st_sun, _st_flower, _st_butterfly,
                                 _st_crown, _st_gem, _st_ladybug, _st_cloud, _st_balloon)]


def _tp_sprinkles(s):
    cols = [UI["pink"], UI["blue"], UI["yellow"], UI["green"], UI["purple"], UI["orange"], "#ffffff"]
    spots = [(30, 30, 30), (58, 24, -40), (78, 44, 60), (24, 58, -70), (50, 50, 20), (74, 70, -20), (36, 78, 45), (56, 76, 100)]
    for i, (x, y, a) in enumerate(spots):
        s.path(rrect_d(x - 13, y - 5, 26, 10, 5), fill=cols[i % len(cols)], stroke=OUT, sw=3, transform="rotate(%d %d %d)" % (a, x, y))


def _tp_chip(s):
    d = P("M", 50, 14, "C", 58, 36, 84, 52, 80, 70, "C", 76, 86, 24, 86, 20, 70, "C", 16, 52, 42, 36, 50, 14, "Z")
    s.blob((d, (20, 14, 60, 72)), "#8a5a44", ow=OWS)


def _tp_cherry(s):
    s.path(P("M", 48, 46, "C", 50, 30, 58, 18, 70, 12), stroke=OUT, sw=9, cap="round")
    s.path(P("M", 48, 46, "C", 50, 30, 58, 18, 70, 12), stroke="#6fbf5a", sw=4, cap="round")
    s.outlined(P("M", 68, 14, "C", 76, 6, 88, 12, 86, 20, "C", 78, 24, 72, 20, 68, 14, "Z"), UI["green"])
    s.blob(C(46, 66, 28), "#ff4f6a", ow=OWS)


def _tp_strawberry(s):
    fruit(s, "strawberry", 50, 54, 36)


def _tp_marshmallow(s):
    s.blob(R(20, 24, 60, 56, 22), "#ffe3ef", ow=OWS, glint=False)
    s.path(ellipse_d(50, 32, 28, 9), fill="#ffffff", stroke=OUT, sw=2)
    s.path(P("M", 24, 56, "C", 40, 62, 60, 62, 76, 56), stroke="#ffb8d4", sw=6, cap="round")


def _tp_candy_heart(s):
    s.blob((heart_d(50, 52, 80, 72), (10, 16, 80, 72)), UI["purple"], ow=OWS)
    for x, y in ((36, 44), (58, 40), (50, 62)):
        s.path(circle_d(x, y, 4), fill="#ffffff", opacity=0.8)


def _tp_donut(s):
    ring = circle_d(50, 50, 38) + " " + circle_d(50, 50, 12)
    s.path(ring, fill=OUT, stroke=OUT, sw=OWS * 2, extra=' fill-rule="evenodd"')
    s.path(ring, fill="#f2c27e", extra=' fill-rule="evenodd"')
    icing = smooth_closed_d([(50 + r * math.cos(a), 50 + r * math.sin(a)) for a, r in
                             ((math.radians(t), 32 + 4 * math.sin(t * 0.2)) for t in range(0, 360, 20))])
    s.path(icing + " " + circle_d(50, 50, 16), fill=UI["pink"], extra=' fill-rule="evenodd"')
    cols = ["#ffffff", UI["yellow"], UI["blue"], UI["green"]]
    for i, a in enumerate(range(0, 360, 40)):
        x, y = 50 + 25 * math.cos(math.radians(a)), 50 + 25 * math.sin(math.radians(a))
        s.path(rrect_d(x - 5, y - 2, 10, 4, 2), fill=cols[i % 4], transform="rotate(%d %g %g)" % (a * 2, round(x, 1), round(y, 1)))


def _tp_gumdrop(s):
    d = P("M", 16, 82, "C", 16, 30, 30, 14, 50, 14, "C", 70, 14, 84, 30, 84, 82, "C", 70, 90, 30, 90, 16, 82, "Z")
    s.blob((d, (16, 14, 68, 72)), UI["green"], ow=OWS)
    rnd = random.Random(3)
    for _ in range(12):
        x, y = rnd.uniform(28, 72), rnd.uniform(32, 76)
        s.path(rrect_d(x, y, 5, 5, 1.5), fill="#ffffff", opacity=0.8)


def _tp_lollipop(s):
    s.path(rrect_d(46, 50, 8, 46, 4), fill="#ffffff", stroke=OUT, sw=3)
    s.blob(C(50, 40, 32), UI["yellow"], ow=OWS, glint=False)
    sp = [(50 + (2 + t * 0.9) * math.cos(t * 0.35), 40 + (2 + t * 0.9) * math.sin(t * 0.35)) for t in range(0, 30)]
    s.path(smooth_open_d(sp), stroke=UI["red"], sw=5, cap="round")


def _tp_wafer(s):
    s.group("rotate(-35 50 50)")
    s.blob(R(38, 4, 24, 92, 10), "#f4c27a", ow=OWS, glint=False)
    for y in range(12, 92, 12):
        s.path(P("M", 38, y + 6, "L", 62, y), stroke=dark("#f4c27a", 0.3), sw=3)
    s.end()


def _tp_mint(s):
    for pts in ([(20, 50), (4, 34), (4, 66)], [(80, 50), (96, 34), (96, 66)]):
        s.outlined(rounded_poly_d(pts, 0.2), UI["teal"])
    s.blob(C(50, 50, 28), "#ffffff", ow=OWS, glint=False)
    for a in range(0, 360, 60):
        s.path(P("M", 50, 50, "L", 50 + 26 * math.cos(math.radians(a)), 50 + 26 * math.sin(math.radians(a)),
                 "A", 26, 26, 0, 0, 1, 50 + 26 * math.cos(math.radians(a + 30)), 50 + 26 * math.sin(math.radians(a + 30)), "Z"),
               fill=UI["red"])
    s.path(circle_d(50, 50, 28), stroke=OUT, sw=3)


def _tp_jellybean(s):
    d = P("M", 18, 56, "C", 10, 30, 40, 18, 56, 34, "C", 66, 44, 82, 30, 88, 50, "C", 94, 74, 60, 86, 40, 80,
          "C", 28, 76, 22, 70, 18, 56, "Z")
    s.blob((d, (12, 22, 80, 62)), UI["orange"], ow=OWS)


def _tp_star_candy(s):
    s.blob((star_d(50, 52, 42, 22, 5, round_=0.25), (8, 10, 84, 84)), UI["pink"], ow=OWS)


TOPPINGS = [_tp_sprinkles, _tp_chip, _tp_cherry, _tp_strawberry, _tp_marshmallow, _tp_candy_heart, _tp_donut,
            _tp_gumdrop, _tp_lollipop, _tp_wafer, _tp_mint, _tp_jellybean]


# ---------------------------------------------------------------- faces and bows (replaceable)

def _eye(s, x, y, k=1.0):
    s.path(ellipse_d(x, y, 15 * k, 19 * k), fill="#ffffff", stroke=OUT, sw=4)
    s.path(ellipse_d(x + 2 * k, y + 3 * k, 10 * k, 13 * k), fill=OUT)
    s.path(circle_d(x - 2 * k, y - 3 * k, 4.5 * k), fill="#ffffff")


def _closed_eye(s, x, y, up=True):
    if up:
        s.path(P("M", x - 15, y + 4, "Q", x, y - 14, x + 15, y + 4), stroke=OUT, sw=6, cap="round")
    else:
        s.path(P("M", x - 15, y - 2, "Q", x, y + 12, x + 15, y - 2), stroke=OUT, sw=6, cap="round")


def _cheeks(s):
    for x in (30, 170):
        s.path(ellipse_d(x, 92, 16, 10), fill="#ff7fa8", opacity=0.75)


def _mouth_smile(s, open_=False):
    if open_:
        d = P("M", 72, 92, "Q", 100, 102, 128, 92, "Q", 124, 128, 100, 130, "Q", 76, 128, 72, 92, "Z")
        s.path(d, fill="#7a2e4c", stroke=OUT, sw=4)
        s.path(ellipse_d(100, 118, 14, 8), fill="#ff7a9c")
    else:
        s.path(P("M", 78, 96, "Q", 100, 116, 122, 96), stroke=OUT, sw=6, cap="round")


def _face_happy(s):
    _eye(s, 66, 60); _eye(s, 134, 60); _cheeks(s); _mouth_smile(s)


def _face_laugh(s):
    _closed_eye(s, 66, 62); _closed_eye(s, 134, 62); _cheeks(s); _mouth_smile(s, True)


def _face_wink(s):
    _eye(s, 66, 60); _closed_eye(s, 134, 62); _cheeks(s)
    s.path(P("M", 78, 96, "Q", 100, 112, 122, 96), stroke=OUT, sw=6, cap="round")
    s.path(P("M", 94, 104, "C", 94, 124, 114, 124, 114, 104, "Z"), fill="#ff7a9c", stroke=OUT, sw=4)


def _face_wow(s):
    _eye(s, 66, 58, 1.15); _eye(s, 134, 58, 1.15); _cheeks(s)
    s.path(ellipse_d(100, 108, 13, 16), fill="#7a2e4c", stroke=OUT, sw=4)


def _face_love(s):
    for x in (66, 134):
        s.path(heart_d(x, 60, 40, 36), fill="#ff4f7a", stroke=OUT, sw=4)
        s.path(circle_d(x - 8, 52, 4), fill="#ffffff", opacity=0.8)
    _cheeks(s); _mouth_smile(s)


def _face_cat(s):
    _eye(s, 66, 58); _eye(s, 134, 58); _cheeks(s)
    s.path(poly_d([(92, 84), (108, 84), (100, 94)]), fill="#ff7a9c", stroke=OUT, sw=3)
    s.path(P("M", 100, 94, "Q", 92, 108, 82, 100, "M", 100, 94, "Q", 108, 108, 118, 100), stroke=OUT, sw=5, cap="round")
    for y, dy in ((86, -6), (96, 0)):
        s.path(P("M", 10, y + dy, "L", 46, y), stroke=OUT, sw=3, cap="round")
        s.path(P("M", 190, y + dy, "L", 154, y), stroke=OUT, sw=3, cap="round")


def _face_sleepy(s):
    _closed_eye(s, 66, 60, up=False); _closed_eye(s, 134, 60, up=False); _cheeks(s)
    s.path(ellipse_d(100, 104, 8, 6), fill="#7a2e4c", stroke=OUT, sw=3)
    s.path(circle_d(160, 40, 8), fill="#ffffff", stroke=OUT, sw=2, opacity=0.9)
    s.path(circle_d(176, 22, 11), fill="#ffffff", stroke=OUT, sw=2, opacity=0.9)


def _face_star(s):
    for x in (66, 134):
        s.path(star_d(x, 60, 22, 10, 5, round_=0.15), fill=UI["yellow"], stroke=OUT, sw=4)
    _cheeks(s); _mouth_smile(s, True)


FACES = [_face_happy, _face_laugh, _face_wink, _face_wow, _face_love, _face_cat, _face_sleepy, _face_star]
BOW_TINTS = [UI["pink"], UI["blue"], UI["yellow"], UI["teal"], UI["purple"], UI["red"], UI["orange"], UI["green"]]


def _bow_drawing(tint, pattern):
    def draw(s):
        left = P("M", 80, 50, "C", 58, 6, 10, 4, 12, 50, "C", 14, 96, 58, 94, 80, 50, "Z")
        right = P("M", 80, 50, "C", 102, 6, 150, 4, 148, 50, "C", 146, 96, 102, 94, 80, 50, "Z")
        tails = [rounded_poly_d([(74, 54), (54, 98), (66, 92), (72, 104)], 0.1),
                 rounded_poly_d([(86, 54), (106, 98), (94, 92), (88, 104)], 0.1)]
        s.outlined(tails, dark(tint, 0.1))
        s.blob([(left, (12, 4, 68, 92)), (right, (80, 4, 68, 92))], tint, ow=OWS, glint=False)
        if pattern == "dots":
            for x, y in ((36, 36), (48, 62), (124, 36), (112, 62), (28, 58), (132, 58)):
                s.path(circle_d(x, y, 5), fill="#ffffff", opacity=0.85)
        elif pattern == "stripes":
            for x in (30, 48, 112, 130):
                s.path(P("M", x, 24, "L", x + 6, 76), stroke="#ffffff", sw=6, cap="round", opacity=0.75)
        s.path(P("M", 30, 30, "C", 40, 22, 54, 28, 62, 38), stroke="#ffffff", sw=5, cap="round", opacity=0.7)
        s.blob(R(66, 34, 28, 32, 11), dark(tint, 0.1), ow=OWS, glint=False)
    return draw


BOWS = [_bow_drawing(t, p) for t, p in zip(BOW_TINTS, ["plain", "dots", "stripes", "dots", "plain", "dots", "stripes", "plain"])]


# ---------------------------------------------------------------- category folders

def _placed(draw, w, h):
    def make():
        s = Svg(w, h)
        if draw:
            draw(s)
        else:
            # "none": a picture that draws nothing
            s.path(P("M", 0, 0, "L", 1, 1))
        return s
    return make


def _thumb(draw, native, tint, backdrop=None, kind=None):
    """A 120 x 120 tile showing a sub-item; backdrop draws behind it (a candy puff for faces)."""
    def make():
        s = Svg(120, 120)
        s.blob(R(5, 5, 110, 110, 26), light(tint, 0.7), glint=False)
        s.path(rrect_d(14, 14, 92, 92, 20), fill="#ffffff", opacity=0.6)
        if kind == "undo":
            s.blob(C(60, 60, 40), UI["orange"], ow=OWS)
            icons.draw(s, "undo", 32, 32, 56, "#ffffff", UI["orange"])
            return s
        if kind == "none":
            s.path(circle_d(60, 60, 30), stroke=OUT, sw=16)
            s.path(circle_d(60, 60, 30), stroke=UI["grey"], sw=9)
            s.path(P("M", 39, 81, "L", 81, 39), stroke=OUT, sw=16, cap="round")
            s.path(P("M", 39, 81, "L", 81, 39), stroke=UI["grey"], sw=9, cap="round")
            return s
        if backdrop:
            backdrop(s)
        w, h = native
        k = min(84 / w, 84 / h)
        s.group("translate(%g %g) scale(%g)" % (round(60 - w * k / 2, 2), round(60 - h * k / 2, 2), round(k, 4)))
        draw(s)
        s.end()
        return s
    return make


def _face_backdrop(s):
    pts = fluffy_outline(60, 62, 96, 84, "cloud", bumps=9, amp=0.07)
    candy_body(s, pts, FLAVORS[1], swirls=False, ow=3)


def _undo_image(w, h):
    def make():
        s = Svg(w, h)
        r = min(w, h) / 2 - OWS - 4
        s.blob(C(w / 2, h / 2, r), UI["orange"], ow=OWS)
        icons.draw(s, "undo", w / 2 - r * 0.7, h / 2 - r * 0.7, r * 1.4, "#ffffff", UI["orange"])
        return s
    return make


def category(folder, drawings, native, tint, first=None, backdrop=None):
    """Register the Thumbs/i and Images/i of one category; first is 'undo' or 'none' for a
    sub-item 1 that is not a drawing."""
    base = "GameImages/Decoration Scene/%s/" % folder
    items = list(drawings)
    n = 1
    if first == "undo":
        add(base + "Thumbs/1", _thumb(None, native, tint, kind="undo"))
        add(base + "Images/1", _undo_image(*native))
        n = 2
    elif first == "none":
        add(base + "Thumbs/1", _thumb(None, native, tint, kind="none"))
        add(base + "Images/1", _placed(None, *native))
        n = 2
    for d in items:
        add(base + "Thumbs/%d" % n, _thumb(d, native, tint, backdrop))
        add(base + "Images/%d" % n, _placed(d, *native))
        n += 1
    return n - 1


CATEGORY_COUNTS = {
    "Faces": category("Faces", FACES, (200, 150), CATEGORY_TINT["Faces"], backdrop=_face_backdrop),
    "Bows": category("Bows", BOWS, (160, 110), CATEGORY_TINT["Bows"], first="none"),
    "Stickers": category("Stickers", STICKERS, (120, 120), CATEGORY_TINT["Stickers"], first="undo"),
    "Toppings": category("Toppings", TOPPINGS, (100, 100), CATEGORY_TINT["Toppings"], first="undo"),
}


# ================================================================ eating scene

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
    _bow_drawing(UI["red"], "dots")(s)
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


# ================================================================ particles shared by scenes

@picture("GameImages/Particles/Star")
def _p_star():
    s = Svg(64, 64)
    s.blob((star_d(32, 34, 28, 13, 5, round_=0.18), (4, 6, 56, 56)), UI["yellow"], ow=3)
    return s


@picture("GameImages/Particles/Heart")
def _p_heart():
    s = Svg(64, 64)
    s.blob((heart_d(32, 33, 52, 46), (6, 10, 52, 46)), UI["pink"], ow=3)
    return s


@picture("GameImages/Particles/Sparkle")
def _p_sparkle():
    s = Svg(64, 64)
    s.path(circle_d(32, 32, 24), fill="#ffffff", opacity=0.3)
    s.path(sparkle_d(32, 32, 30, 0.3), fill="#ffffff")
    return s


@picture("GameImages/Particles/Puff")
def _p_puff():
    s = Svg(96, 96)
    for d, bb in cloud_ds(48, 50, 80, 56):
        s.path(d, fill="#ffffff", stroke="#e6dcea", sw=6)
    for d, bb in cloud_ds(48, 50, 80, 56):
        s.path(d, fill="#ffffff")
    return s


@picture("GameImages/Particles/Bubble")
def _p_bubble():
    s = Svg(64, 64)
    s.path(circle_d(32, 32, 26), fill=light(UI["blue"], 0.7), opacity=0.5)
    s.path(circle_d(32, 32, 26), stroke="#ffffff", sw=4)
    s.path(ellipse_d(23, 22, 7, 4), fill="#ffffff", transform="rotate(-35 23 22)")
    return s


_CONFETTI = [UI["pink"], UI["yellow"], UI["blue"], UI["green"], UI["purple"], UI["orange"]]
for _i, _c in enumerate(_CONFETTI, 1):
    def _conf(c=_c, i=_i):
        s = Svg(40, 28)
        if i % 2:
            s.path(rrect_d(4, 6, 32, 16, 5), fill=c, stroke=OUT, sw=2)
        else:
            s.path(P("M", 4, 18, "Q", 12, 4, 20, 14, "Q", 28, 24, 36, 10), stroke=c, sw=8, cap="round")
        return s
    add("GameImages/Particles/Confetti/%d" % _i, _conf)


# ================================================================ screenshot panel

@picture("GameImages/Screenshot/Frame")
def _shot_frame():
    """A photo frame; the picture shows through its 480 x 640 window at (36, 36)."""
    s = Svg(552, 712)
    outer = rrect_d(OW, OW, 552 - 2 * OW, 712 - 2 * OW, 40)
    hole = rrect_d(36, 36, 480, 640, 14)
    s.path(outer + " " + hole, fill=OUT, stroke=OUT, sw=OW * 2, extra=' fill-rule="evenodd"')
    s.path(outer + " " + hole, fill=UI["yellow"], extra=' fill-rule="evenodd"')
    s.path(rrect_d(18, 18, 516, 676, 30) + " " + hole, fill=light(UI["yellow"], 0.45), extra=' fill-rule="evenodd"')
    s.path(hole, stroke=OUT, sw=OWS)
    for x, y in ((36, 36), (516, 36), (36, 676), (516, 676)):
        s.path(heart_d(x, y, 34, 30), fill=UI["pink"], stroke=OUT, sw=3)
    return s


@picture("GameImages/Screenshot/Flash")
def _flash():
    s = Svg(W, H)
    s.path(P("M 0 0 H", W, "V", H, "H 0 Z"), fill="#ffffff")
    return s


# ================================================================ more games

GAME_ICONS = [("cupcake", UI["pink"]), ("icecream", UI["blue"]), ("pizza", UI["yellow"]), ("donut", UI["purple"])]


def _game_icon(kind, tint):
    def draw():
        s = Svg(128, 128)
        s.blob(R(5, 5, 118, 118, 30), tint)
        if kind == "cupcake":
            s.outlined(rounded_poly_d([(34, 70), (94, 70), (84, 110), (44, 110)], 0.1), UI["orange"])
            for x in (50, 64, 78):
                s.path(P("M", x, 74, "L", x - 2, 106), stroke=dark(UI["orange"], 0.2), sw=3)
            s.outlined([circle_d(46, 66, 18), circle_d(64, 52, 22), circle_d(82, 66, 18)], "#fff0f6")
            s.outlined(circle_d(64, 30, 9), UI["red"])
        elif kind == "icecream":
            s.outlined(poly_d([(42, 66), (86, 66), (64, 116)]), UI["wood"])
            s.outlined([circle_d(52, 58, 20), circle_d(76, 58, 20), circle_d(64, 40, 20)], UI["pink"])
        elif kind == "pizza":
            s.outlined(rounded_poly_d([(64, 114), (22, 30), (106, 30)], 0.1), UI["orange"])
            s.path(rounded_poly_d([(64, 102), (30, 38), (98, 38)], 0.1), fill="#ffe27a")
            for x, y in ((52, 52), (76, 54), (64, 76)):
                s.path(circle_d(x, y, 8), fill=UI["red"], stroke=OUT, sw=2)
        else:
            ring = circle_d(64, 66, 42) + " " + circle_d(64, 66, 14)
            s.path(ring, fill=OUT, stroke=OUT, sw=8, extra=' fill-rule="evenodd"')
            s.path(ring, fill="#f2c27e", extra=' fill-rule="evenodd"')
            s.path(circle_d(64, 64, 36) + " " + circle_d(64, 64, 18), fill=UI["pink"], extra=' fill-rule="evenodd"')
        return s
    return draw


for _i, (_k, _t) in enumerate(GAME_ICONS, 1):
    add("GameImages/More Games/Icons/%d" % _i, _game_icon(_k, light(_t, 0.35)))


@picture("GameImages/More Games/Panel")
def _mg_panel():
    s = _panel(660, 840)
    s.blob(R(170, OW, 320, 90 - OW, 40), UI["blue"])
    icons.draw(s, "grid", 292, 14, 76 - OW, "#ffffff", UI["blue"])
    return s


@picture("GameImages/More Games/Button")
def _mg_button():
    """The frame of the main menu's more-games button; the cycling game icon sits on it."""
    s = Svg(160, 160)
    s.blob(R(OW, OW, 160 - 2 * OW, 160 - 2 * OW, 40), UI["yellow"])
    s.path(rrect_d(22, 22, 116, 116, 28), fill="#ffffff", opacity=0.7)
    return s
