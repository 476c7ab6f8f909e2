"""The dialog panels: an empty one, and those with their big icon (home, restart, rate, exit,
watch video); and the privacy dialog's shield, which sits on an empty panel above its words."""

import random

import icons
from art_common import add, picture, round_button
from svglib import OUT, OW, OWS, UI, C, Svg, circle_d, rrect_d, star_d


def panel(w, h, color=None, edge=None):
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
    return panel(600, 560)


def _dialog(icon, color, extra=None, cy=200, r=130):
    def draw():
        s = panel(600, 560)
        s.blob(C(300, cy, r), color)
        size = 190 * r / 130
        icons.draw(s, icon, 300 - size / 2, cy - size / 2, size, "#ffffff", color, ow=6)
        if extra:
            extra(s)
        return s
    return draw


def _stars_row(s):
    # between the raised icon (down to y 280) and the tops of Yes and No (y 375)
    for i in range(5):
        x = 160 + i * 70
        s.path(star_d(x, 320, 26, 12, 5, round_=0.12), fill=OUT, stroke=OUT, sw=8)
        s.path(star_d(x, 320, 26, 12, 5, round_=0.12), fill=UI["yellow"])


def _video_gift(s):
    s.blob(C(430, 300, 56), UI["yellow"], ow=OWS)
    icons.draw(s, "gift", 388, 258, 84, "#ffffff", UI["yellow"])


add("GameImages/Dialogs/Home", _dialog("home", UI["orange"]))
add("GameImages/Dialogs/Restart", _dialog("restart", UI["teal"]))
# the rate dialog's icon is smaller and higher, to leave room for its row of stars
add("GameImages/Dialogs/Rate", _dialog("heart", UI["pink"], _stars_row, cy=170, r=108))
add("GameImages/Dialogs/Exit", _dialog("door", UI["purple"]))
add("GameImages/Dialogs/Watch Video", _dialog("video", UI["blue"], _video_gift))
add("GameImages/Dialogs/Shield", lambda: round_button(140, UI["blue"], "shield"))
