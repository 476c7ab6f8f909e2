"""Celebration particles that several scenes use: star, heart, sparkle, puff, bubble, confetti."""

from art_common import add, cloud_ds, picture, sparkle_d
from svglib import OUT, UI, P, Svg, circle_d, ellipse_d, heart_d, light, rrect_d, star_d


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
