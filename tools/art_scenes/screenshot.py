"""The screenshot panel: the photo frame and the shutter's flash."""

from art_common import H, W, picture
from svglib import OUT, OW, OWS, UI, P, Svg, heart_d, light, rrect_d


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
