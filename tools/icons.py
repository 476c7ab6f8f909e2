"""Button icons of the game, each drawn in a 100 x 100 box (centre 50, 50) so that a button
can place it with one transform. ow is the outline width in icon units; the colour arguments
are the icon's face colour and the colour of the button it sits on (for holes and details)."""

import math

from svglib import (OUT, P, UI, circle_d, dark, ellipse_d, heart_d, light, poly_d, rounded_poly_d,
                    rrect_d, star_d, arc_pts, smooth_open_d)

EVENODD = ' fill-rule="evenodd"'


def _outlined(s, ds, color, ow, extra=""):
    if isinstance(ds, str):
        ds = [ds]
    for d in ds:
        s.path(d, fill=OUT, stroke=OUT, sw=ow * 2, extra=extra)
    for d in ds:
        s.path(d, fill=color, extra=extra)


def _line(s, ds, color, w, ow, cap="round"):
    if isinstance(ds, str):
        ds = [ds]
    for d in ds:
        s.path(d, stroke=OUT, sw=w + ow * 2, cap=cap)
    for d in ds:
        s.path(d, stroke=color, sw=w, cap=cap)


def _arrow_head(tip, angle_deg, size):
    a = math.radians(angle_deg)
    back = (tip[0] - size * math.cos(a), tip[1] - size * math.sin(a))
    n = (-math.sin(a), math.cos(a))
    return [tip, (back[0] + n[0] * size * 0.75, back[1] + n[1] * size * 0.75),
            (back[0] - n[0] * size * 0.75, back[1] - n[1] * size * 0.75)]


def _arc_arrow(s, color, ow, cx, cy, r, a0, a1, w=12, head=20):
    """A thick arc from angle a0 to a1 (degrees, clockwise on screen) ending in an arrow head."""
    pts = arc_pts(cx, cy, r, r, a0, a1, 24)
    d = smooth_open_d(pts)
    end = pts[-1]
    prev = pts[-2]
    ang = math.degrees(math.atan2(end[1] - prev[1], end[0] - prev[0]))
    tip = (end[0] + math.cos(math.radians(ang)) * head * 0.55, end[1] + math.sin(math.radians(ang)) * head * 0.55)
    hd = rounded_poly_d(_arrow_head(tip, ang, head), 0.16)
    s.path(d, stroke=OUT, sw=w + ow * 2, cap="round")
    s.path(hd, fill=OUT, stroke=OUT, sw=ow * 2)
    s.path(d, stroke=color, sw=w, cap="round")
    s.path(hd, fill=color)


def play(s, color, base, ow):
    _outlined(s, rounded_poly_d([(36, 22), (36, 78), (82, 50)], 0.2), color, ow)


def home(s, color, base, ow):
    house = rounded_poly_d([(50, 14), (88, 47), (77, 47), (77, 84), (23, 84), (23, 47), (12, 47)], 0.1)
    _outlined(s, house, color, ow)
    s.path(rrect_d(42, 60, 16, 24, 6), fill=dark(base, 0.1), stroke=OUT, sw=ow * 0.8)


def restart(s, color, base, ow):
    _arc_arrow(s, color, ow, 50, 52, 27, -70, 220, w=13, head=24)


def camera(s, color, base, ow):
    _outlined(s, [rrect_d(14, 32, 72, 50, 12), rrect_d(34, 22, 30, 16, 6)], color, ow)
    s.path(circle_d(50, 57, 16), fill=dark(UI["blue"], 0.2), stroke=OUT, sw=ow)
    s.path(circle_d(45, 52, 5), fill="#ffffff", opacity=0.85)
    s.path(circle_d(74, 42, 4), fill=UI["yellow"], stroke=OUT, sw=ow * 0.6)


def star(s, color, base, ow):
    _outlined(s, star_d(50, 53, 40, 18, 5, round_=0.14), color, ow)


def heart(s, color, base, ow):
    _outlined(s, heart_d(50, 52, 74, 64), color, ow)


def thumbs_up(s, color, base, ow):
    hand = rounded_poly_d([(38, 44), (52, 16), (60, 18), (60, 40), (82, 40), (84, 50), (76, 82), (38, 82)], 0.12)
    _outlined(s, [hand, rrect_d(16, 42, 18, 42, 5)], color, ow)


def music(s, color, base, ow):
    beam = poly_d([(38, 26), (78, 16), (78, 28), (38, 38)])
    stems = [rrect_d(34, 28, 8, 48, 3), rrect_d(72, 18, 8, 48, 3)]
    heads = [ellipse_d(30, 76, 13, 10), ellipse_d(68, 66, 13, 10)]
    _outlined(s, [beam] + stems + heads, color, ow)


def speaker(s, color, base, ow, waves=True):
    body = rounded_poly_d([(14, 38), (32, 38), (54, 18), (54, 82), (32, 62), (14, 62)], 0.12)
    _outlined(s, body, color, ow)
    if waves:
        for r in (14, 27):
            pts = arc_pts(56, 50, r, r, -48, 48, 10)
            _line(s, smooth_open_d(pts), color, 8, ow)


def slash(s, ow):
    _line(s, P("M", 18, 18, "L", 82, 82), UI["red"], 12, ow)


def music_off(s, color, base, ow):
    music(s, color, base, ow)
    slash(s, ow)


def sound_on(s, color, base, ow):
    speaker(s, color, base, ow, True)


def sound_off(s, color, base, ow):
    speaker(s, color, base, ow, False)
    _line(s, [P("M", 64, 38, "L", 86, 62), P("M", 86, 38, "L", 64, 62)], UI["red"], 9, ow)


def gear(s, color, base, ow):
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90 + 360 / (teeth * 8))
        r = 40 if (i % 4) in (1, 2) else 30
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    d = rounded_poly_d(pts, 0.2) + " " + circle_d(50, 50, 12)
    _outlined(s, d, color, ow, EVENODD)


def arrow_right(s, color, base, ow):
    _outlined(s, rounded_poly_d([(14, 40), (50, 40), (50, 18), (88, 50), (50, 82), (50, 60), (14, 60)], 0.12), color, ow)


def arrow_left(s, color, base, ow):
    _outlined(s, rounded_poly_d([(86, 40), (50, 40), (50, 18), (12, 50), (50, 82), (50, 60), (86, 60)], 0.12), color, ow)


def check(s, color, base, ow):
    _line(s, P("M", 22, 52, "L", 42, 72, "L", 80, 28), color, 17, ow)


def cross(s, color, base, ow):
    _line(s, [P("M", 28, 28, "L", 72, 72), P("M", 72, 28, "L", 28, 72)], color, 17, ow)


def trash(s, color, base, ow):
    _outlined(s, [rrect_d(40, 14, 20, 12, 4), rrect_d(18, 22, 64, 12, 5),
                  rounded_poly_d([(24, 38), (76, 38), (70, 86), (30, 86)], 0.1)], color, ow)
    for x in (40, 50, 60):
        s.path(P("M", x, 48, "L", x, 76), stroke=dark(base, 0.15), sw=5, cap="round")


def rotate_left(s, color, base, ow):
    _arc_arrow(s, color, ow, 50, 54, 28, 170, -100, w=13, head=24)


def rotate_right(s, color, base, ow):
    _arc_arrow(s, color, ow, 50, 54, 28, 10, 280, w=13, head=24)


def _magnifier(s, color, ow):
    _line(s, P("M", 62, 62, "L", 84, 84), color, 16, ow)
    d = circle_d(42, 42, 28) + " " + circle_d(42, 42, 18)
    _outlined(s, d, color, ow, EVENODD)
    s.path(circle_d(42, 42, 18), fill="#ffffff", opacity=0.35)


def zoom_in(s, color, base, ow):
    _magnifier(s, color, ow)
    _line(s, [P("M", 32, 42, "L", 52, 42), P("M", 42, 32, "L", 42, 52)], color, 7, ow * 0.8)


def zoom_out(s, color, base, ow):
    _magnifier(s, color, ow)
    _line(s, P("M", 32, 42, "L", 52, 42), color, 7, ow * 0.8)


def undo(s, color, base, ow):
    d = P("M", 76, 78, "C", 84, 50, 66, 34, 40, 36)
    s.path(d, stroke=OUT, sw=14 + ow * 2, cap="round")
    hd = rounded_poly_d(_arrow_head((18, 37), 180, 26), 0.16)
    s.path(hd, fill=OUT, stroke=OUT, sw=ow * 2)
    s.path(d, stroke=color, sw=14, cap="round")
    s.path(hd, fill=color)


def grid(s, color, base, ow):
    cols = [UI["pink"], UI["yellow"], UI["teal"], UI["purple"]]
    for i, (x, y) in enumerate([(16, 16), (54, 16), (16, 54), (54, 54)]):
        _outlined(s, rrect_d(x, y, 30, 30, 9), cols[i], ow)


def door(s, color, base, ow):
    _outlined(s, rrect_d(22, 14, 44, 74, 8), UI["wood"], ow)
    s.path(circle_d(56, 54, 4), fill=OUT)
    _outlined(s, rounded_poly_d([(56, 44), (72, 44), (72, 32), (92, 52), (72, 72), (72, 60), (56, 60)], 0.12), color, ow)


def video(s, color, base, ow):
    _outlined(s, rrect_d(10, 22, 80, 58, 14), color, ow)
    s.path(rounded_poly_d([(42, 36), (42, 66), (66, 51)], 0.18), fill=UI["red"], stroke=OUT, sw=ow)
    s.path(P("M", 36, 88, "L", 64, 88), stroke=OUT, sw=8 + ow, cap="round")


def gift(s, color, base, ow):
    _outlined(s, [rrect_d(16, 40, 68, 46, 8), rrect_d(10, 28, 80, 18, 6)], UI["pink"], ow)
    _outlined(s, [rrect_d(44, 28, 12, 58, 2)], UI["yellow"], ow * 0.8)
    _line(s, [P("M", 50, 28, "C", 30, 6, 18, 26, 50, 28), P("M", 50, 28, "C", 70, 6, 82, 26, 50, 28)], UI["yellow"], 6, ow * 0.8)


def shield(s, color, base, ow):
    d = P("M", 50, 10, "C", 62, 18, 74, 20, 86, 20, "C", 86, 52, 74, 76, 50, 90,
          "C", 26, 76, 14, 52, 14, 20, "C", 26, 20, 38, 18, 50, 10, "Z")
    _outlined(s, d, color, ow)
    _line(s, P("M", 32, 50, "L", 45, 63, "L", 68, 36), UI["green"], 10, ow * 0.8)


def document(s, color, base, ow):
    d = rounded_poly_d([(22, 10), (62, 10), (80, 28), (80, 90), (22, 90)], 0.08)
    _outlined(s, d, color, ow)
    s.path(poly_d([(62, 10), (62, 28), (80, 28)]), fill=dark(color, 0.12), stroke=OUT, sw=ow * 0.7)
    for y in (42, 56, 70):
        s.path(P("M", 32, y, "L", 70, y), stroke=UI["grey"], sw=6, cap="round")


def power(s, color, base, ow):
    pts = arc_pts(50, 54, 30, 30, -55, 235, 24)
    _line(s, [smooth_open_d(pts), P("M", 50, 16, "L", 50, 50)], color, 13, ow)


def smiley(s, color, base, ow):
    _outlined(s, circle_d(50, 50, 38), UI["yellow"], ow)
    s.path(ellipse_d(37, 42, 5, 7), fill=OUT)
    s.path(ellipse_d(63, 42, 5, 7), fill=OUT)
    s.path(P("M", 32, 58, "C", 40, 72, 60, 72, 68, 58), stroke=OUT, sw=6, cap="round")
    s.path(circle_d(28, 58, 6), fill=UI["pink"], opacity=0.8)
    s.path(circle_d(72, 58, 6), fill=UI["pink"], opacity=0.8)


def bow(s, color, base, ow, tint=None):
    tint = tint or UI["pink"]
    left = P("M", 50, 50, "C", 36, 26, 10, 24, 12, 50, "C", 14, 74, 36, 72, 50, 50, "Z")
    right = P("M", 50, 50, "C", 64, 26, 90, 24, 88, 50, "C", 86, 74, 64, 72, 50, 50, "Z")
    tails = [rounded_poly_d([(46, 52), (34, 84), (44, 80), (48, 88)], 0.1),
             rounded_poly_d([(54, 52), (66, 84), (56, 80), (52, 88)], 0.1)]
    _outlined(s, tails, dark(tint, 0.1), ow)
    _outlined(s, [left, right], tint, ow)
    _outlined(s, rrect_d(41, 40, 18, 20, 7), dark(tint, 0.12), ow)


def sticker(s, color, base, ow):
    _outlined(s, star_d(50, 52, 40, 18, 5, round_=0.14), "#ffffff", ow)
    s.path(star_d(50, 52, 30, 13, 5, round_=0.14), fill=UI["yellow"])
    s.path(poly_d([(70, 74), (84, 70), (78, 84)]), fill=UI["grey"], stroke=OUT, sw=ow * 0.6)


def sprinkles(s, color, base, ow):
    # a scoop of sprinkles: little coloured pills at many angles
    cols = [UI["pink"], UI["blue"], UI["yellow"], UI["green"], UI["purple"], UI["orange"]]
    spots = [(30, 30, 30), (56, 24, -40), (76, 40, 60), (26, 56, -70), (50, 48, 20),
             (72, 66, -20), (38, 76, 45), (60, 80, 100), (44, 34, 110)]
    for i, (x, y, a) in enumerate(spots):
        d = rrect_d(x - 13, y - 5, 26, 10, 5)
        s.path(d, fill=cols[i % len(cols)], stroke=OUT, sw=ow, transform="rotate(%d %d %d)" % (a, x, y))


ICONS = {
    "play": play, "home": home, "restart": restart, "camera": camera, "star": star, "heart": heart,
    "like": thumbs_up, "music": music, "music_off": music_off, "sound": sound_on, "sound_off": sound_off,
    "gear": gear, "next": arrow_right, "back": arrow_left, "check": check, "cross": cross,
    "trash": trash, "rotate_left": rotate_left, "rotate_right": rotate_right, "zoom_in": zoom_in,
    "zoom_out": zoom_out, "undo": undo, "grid": grid, "door": door, "video": video, "gift": gift,
    "shield": shield, "document": document, "power": power, "smiley": smiley, "bow": bow,
    "sticker": sticker, "sprinkles": sprinkles,
}


def draw(s, name, x, y, size, color="#ffffff", base=None, ow=None):
    """Draw icon name into the box (x, y, size, size) of the document s."""
    from svglib import OWS
    base = base or UI["blue"]
    k = size / 100.0
    ow = (OWS if ow is None else ow) / k
    s.group("translate(%g %g) scale(%g)" % (round(x, 2), round(y, 2), round(k, 4)))
    ICONS[name](s, color, base, ow)
    s.end()
