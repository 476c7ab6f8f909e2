"""The album: the main menu's picture-book button, the album's page, a thumbnail's frame, the
large picture's frame, the empty album, and its buttons (play again, delete, turn the page)."""

import icons
from art_common import H, W, add, picture, round_button
from svglib import OUT, OW, OWS, UI, C, P, Svg, circle_d, heart_d, light, rrect_d, star_d


def book(s, x, y, size, cover, page):
    """An open picture book in a size x size box at (x, y): two pages with little pictures."""
    k = size / 100.0

    def pt(px, py):
        return x + px * k, y + py * k

    left = P("M", *pt(50, 30), "C", *pt(38, 20), *pt(20, 20), *pt(8, 26), "L", *pt(8, 82),
             "C", *pt(20, 76), *pt(38, 76), *pt(50, 86), "Z")
    right = P("M", *pt(50, 30), "C", *pt(62, 20), *pt(80, 20), *pt(92, 26), "L", *pt(92, 82),
              "C", *pt(80, 76), *pt(62, 76), *pt(50, 86), "Z")
    back = P("M", *pt(4, 30), "L", *pt(4, 88), "C", *pt(20, 82), *pt(38, 82), *pt(50, 92),
             "C", *pt(62, 82), *pt(80, 82), *pt(96, 88), "L", *pt(96, 30), "Z")
    s.path(back, fill=OUT, stroke=OUT, sw=OWS * 2 * k)
    s.path(back, fill=cover)
    for d in (left, right):
        s.path(d, fill=OUT, stroke=OUT, sw=OWS * 2 * k)
        s.path(d, fill=page)
    # a candy on the left page, a heart on the right
    s.path(circle_d(*pt(29, 44), 9 * k), fill=UI["pink"], stroke=OUT, sw=3 * k)
    s.path(P("M", *pt(29, 53), "L", *pt(29, 68)), stroke=OUT, sw=4 * k, cap="round")
    s.path(heart_d(*pt(71, 50), 20 * k, 18 * k), fill=UI["red"], stroke=OUT, sw=3 * k)


@picture("GameImages/Album/Button")
def _album_button():
    s = Svg(140, 140)
    s.blob(C(70, 70, 70 - OW - 1), UI["teal"])
    book(s, 22, 20, 96, UI["orange"], UI["cream"])
    return s


@picture("GameImages/Album/Background")
def _background():
    """Wallpaper of soft stripes with little hearts and stars, which carries on when mirrored."""
    s = Svg(W, H)
    s.path(P("M 0 0 H", W, "V", H, "H 0 Z"), fill=UI["panel"])
    for i in range(0, W, 96):
        s.path(P("M", i + 48, 0, "H", i + 96, "V", H, "H", i + 48, "Z"), fill=light(UI["pink"], 0.78))
    for row in range(9):
        for col in range(8):
            cx, cy = 48 + col * 96, 60 + row * 120 + (col % 2) * 60
            if (row + col) % 2:
                s.path(heart_d(cx, cy, 26, 24), fill=light(UI["pink"], 0.45), opacity=0.6)
            else:
                s.path(star_d(cx, cy, 15, 7), fill=light(UI["yellow"], 0.3), opacity=0.7)
    return s


@picture("GameImages/Album/Frame")
def _frame():
    """A thumbnail's frame: white paper with a coloured edge; the picture lies over its middle."""
    s = Svg(180, 220)
    outer = rrect_d(OWS, OWS, 180 - 2 * OWS, 220 - 2 * OWS, 22)
    s.path(outer, fill=OUT, stroke=OUT, sw=OWS * 2)
    s.path(outer, fill=UI["yellow"])
    s.path(rrect_d(12, 12, 156, 196, 14), fill=UI["white"])
    return s


@picture("GameImages/Album/Large Frame")
def _large_frame():
    """The frame of a picture shown large; the picture lies over its middle."""
    s = Svg(560, 720)
    outer = rrect_d(OW, OW, 560 - 2 * OW, 720 - 2 * OW, 40)
    s.path(outer, fill=OUT, stroke=OUT, sw=OW * 2)
    s.path(outer, fill=UI["yellow"])
    s.path(rrect_d(18, 18, 524, 684, 30), fill=light(UI["yellow"], 0.45))
    s.path(rrect_d(30, 30, 500, 660, 18), fill=UI["white"])
    for x, y in ((30, 30), (530, 30), (30, 690), (530, 690)):
        s.path(heart_d(x, y, 34, 30), fill=UI["pink"], stroke=OUT, sw=3)
    return s


@picture("GameImages/Album/Empty")
def _empty():
    """The empty album: a big open book with a sparkle, waiting for the first candy."""
    s = Svg(400, 340)
    book(s, 0, -20, 400, UI["orange"], UI["cream"])
    s.path(star_d(350, 40, 34, 14), fill=UI["yellow"], stroke=OUT, sw=OWS)
    s.path(star_d(52, 52, 22, 9), fill=UI["yellow"], stroke=OUT, sw=OWS)
    return s


def _button(icon, color, size):
    return lambda: round_button(size, color, icon)


for _name, (_icon, _col, _size) in {
    "Play Again": ("play", UI["green"], 150),
    "Delete": ("trash", UI["red"], 110),
    "Previous": ("back", UI["blue"], 110),
    "Next": ("next", UI["blue"], 110),
}.items():
    add("GameImages/Album/" + _name, _button(_icon, _col, _size))
