"""The drawings of the decoration scene's sub-items: stickers, toppings, faces and bows. Each
draws in its own box, so one drawing serves as the placed picture and inside its thumbnail."""

import math
import random

from art_common import sparkle_d
from svglib import (OUT, OWS, UI, C, P, R, circle_d, dark, ellipse_d, heart_d, light, poly_d, rounded_poly_d, rrect_d,
                    smooth_closed_d, smooth_open_d, star_d)

from .selection import fruit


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


def bow_drawing(tint, pattern):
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


BOWS = [bow_drawing(t, p) for t, p in zip(BOW_TINTS, ["plain", "dots", "stripes", "dots", "plain", "dots", "stripes", "plain"])]
