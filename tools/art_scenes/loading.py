"""The loading scene: its background with the waving mascot and the progress bar's parts."""

import random

from art_common import BG, FLAVORS, H, W, mascot, mascot_picture, picture, sky, twinkles
from svglib import clip_poly, OUT, OW, UI, Svg, circle_d, mix, poly_d, rrect_d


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
    return s


# The mascot stands apart from the background, whose mirrored copies fill wide windows: one
# mascot waves from the middle, not one in every copy.
MASCOT_W, MASCOT_H, MASCOT_TOP = 380, 410, 160


@picture("GameImages/Loading/Mascot")
def _loading_mascot():
    """The mascot that waves from the middle while the bar fills."""
    s = Svg(MASCOT_W, MASCOT_H)
    mascot(s, MASCOT_W / 2, MASCOT_TOP, 0.9, eyes_open=True, color=FLAVORS[5])
    return s


@picture("GameImages/Loading/Track")
def _loading_track():
    s = Svg(560, 72)
    s.path(rrect_d(OW, OW, 560 - 2 * OW, 72 - 2 * OW, 30), fill=mix(UI["purple"], OUT, 0.35), stroke=OUT, sw=OW)
    s.path(rrect_d(OW + 8, OW + 6, 560 - 2 * OW - 16, 14, 7), fill=OUT, opacity=0.3)
    return s


# The filling's pill inside the track's groove, in the bar's and the track's own units.
BAR_W, BAR_H = 560, 72
FILL_X, FILL_Y = OW + 6, OW + 6
FILL_H = BAR_H - 2 * FILL_Y
FILL_R = FILL_H / 2


def _fill_highlight(s, x0, x1):
    s.path(rrect_d(x0, FILL_Y + 4, x1 - x0, 8, 4), fill="#ffffff", opacity=0.6)


@picture("GameImages/Loading/Bar")
def _loading_bar():
    """The filling, the same size as the track, drawn over it and slid in from the left: its
    rounded right end is the fill's front."""
    s = Svg(BAR_W, BAR_H)
    s.path(rrect_d(FILL_X, FILL_Y, BAR_W - 2 * FILL_X, FILL_H, FILL_R), fill=UI["pink"])
    sw_ = 44
    y0, y1 = FILL_Y, BAR_H - FILL_Y
    for i in range(14):
        x = FILL_X + i * sw_ - 20
        band = clip_poly([(x, y1), (x + 22, y0), (x + 44, y0), (x + 22, y1)], OW + 30, y0, BAR_W - OW - 30, y1)
        if len(band) >= 3:
            s.path(poly_d(band), fill="#ffffff", opacity=0.35)
    _fill_highlight(s, FILL_X + 12, BAR_W - FILL_X - 12)
    return s


@picture("GameImages/Loading/Cap")
def _loading_cap():
    """The fill's round left end, standing at the track's left end: the bar shows from its
    middle on, and it is squeezed narrower while the fill is shorter than it."""
    s = Svg(FILL_H, BAR_H)
    s.path(circle_d(FILL_R, BAR_H / 2, FILL_R), fill=UI["pink"])
    # the bar's highlight, kept inside the circle
    _fill_highlight(s, 12, FILL_H - 12)
    return s


@picture("GameImages/Loading/Rider")
def _loading_rider():
    """A small candy friend that can ride along the bar's front edge."""
    return mascot_picture(150, 160, 75, 62, 0.36, FLAVORS[1])


@picture("GameImages/Loading/Cover")
def _loading_cover():
    """Rim of the track drawn over the bar, so the bar looks as if it filled the groove."""
    s = Svg(560, 72)
    s.path(rrect_d(OW, OW, 560 - 2 * OW, 72 - 2 * OW, 30), stroke=OUT, sw=OW)
    return s
