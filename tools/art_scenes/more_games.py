"""The more-games panel, the main menu's more-games button frame and the game icons it cycles."""

import icons
from art_common import add, picture
from svglib import OUT, OW, UI, P, R, Svg, circle_d, dark, light, poly_d, rounded_poly_d, rrect_d

from .dialogs import panel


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
    s = panel(660, 840)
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
