"""The decoration scene: the party room, the holder, the bars and tools, the category buttons,
the sticks, and each category's folder of thumbnails and pictures."""

import random

import icons
from art_common import (BG, FLAVORS, H, STICKS, W, add, bunting, candy_body, fluffy_outline, picture, round_button, sky,
                        stick_picture, table, twinkles)
from svglib import OUT, OW, OWS, UI, C, E, P, R, Svg, circle_d, dark, ellipse_d, light, poly_d, rrect_d

from .decoration_items import FACES, BOWS, STICKERS, TOPPINGS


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


for _n in STICKS:
    add("GameImages/Decoration Scene/Sticks/Images/%d" % _n, (lambda k: lambda: stick_picture(k))(_n))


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
    "Faces": category("Faces", FACES, (200, 150), CATEGORY_TINT["Faces"], first="none",
                      backdrop=_face_backdrop),
    "Bows": category("Bows", BOWS, (160, 110), CATEGORY_TINT["Bows"], first="none"),
    "Stickers": category("Stickers", STICKERS, (120, 120), CATEGORY_TINT["Stickers"], first="undo"),
    "Toppings": category("Toppings", TOPPINGS, (100, 100), CATEGORY_TINT["Toppings"], first="undo"),
}
