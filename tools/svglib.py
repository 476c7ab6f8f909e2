"""A tiny SVG writer for the game's art: it emits only what SDL_image's SVG reader draws
(paths, gradients declared before use, strokes, opacity, transforms) and the house look
(thick dark outlines, a shadow face, a lit face and a glint) from the style sheet."""

import json
import math
import os

TOOLS = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(TOOLS, "style.json"), encoding="utf-8") as _f:
    STYLE = json.load(_f)

OUT = STYLE["outline"]["color"]
OW = STYLE["outline"]["width"]
OWS = STYLE["outline"]["smallWidth"]
RADIUS = STYLE["cornerRadius"]
SH = STYLE["shading"]
UI = STYLE["ui"]


def num(v):
    """Short, stable number text: one decimal at most, no trailing zeros."""
    r = round(v, 1)
    if r == int(r):
        return str(int(r))
    return ("%.1f" % r).rstrip("0")


def hex_to_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def rgb_to_hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    """a blended toward b by t (0 keeps a)."""
    ra, rb = hex_to_rgb(a), hex_to_rgb(b)
    return rgb_to_hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def light(c, t=None):
    return mix(c, "#ffffff", SH["highlight"] if t is None else t)


def dark(c, t=None):
    return mix(c, OUT, SH["shadow"] if t is None else t)


# ---------------------------------------------------------------- path builders


def P(*parts):
    """Join path commands and numbers into path data."""
    out = []
    for p in parts:
        if isinstance(p, (int, float)):
            out.append(num(p))
        else:
            out.append(p)
    return " ".join(out)


def circle_d(cx, cy, r):
    return ellipse_d(cx, cy, r, r)


def ellipse_d(cx, cy, rx, ry):
    return P("M", cx - rx, cy, "A", rx, ry, 0, 0, 1, cx + rx, cy, "A", rx, ry, 0, 0, 1, cx - rx, cy, "Z")


def rrect_d(x, y, w, h, r=None):
    r = RADIUS if r is None else r
    r = min(r, w / 2, h / 2)
    return P(
        "M", x + r, y, "H", x + w - r, "A", r, r, 0, 0, 1, x + w, y + r,
        "V", y + h - r, "A", r, r, 0, 0, 1, x + w - r, y + h,
        "H", x + r, "A", r, r, 0, 0, 1, x, y + h - r,
        "V", y + r, "A", r, r, 0, 0, 1, x + r, y, "Z",
    )


def poly_d(points, close=True):
    d = "M " + " L ".join(num(x) + " " + num(y) for x, y in points)
    return d + (" Z" if close else "")


def smooth_closed_d(points, tension=1.0):
    """A closed Catmull-Rom curve through the points, as cubic Beziers."""
    n = len(points)
    parts = ["M", num(points[0][0]), num(points[0][1])]
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        parts += ["C", num(c1[0]), num(c1[1]), num(c2[0]), num(c2[1]), num(p2[0]), num(p2[1])]
    parts.append("Z")
    return " ".join(parts)


def smooth_open_d(points, tension=1.0):
    n = len(points)
    parts = ["M", num(points[0][0]), num(points[0][1])]
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        parts += ["C", num(c1[0]), num(c1[1]), num(c2[0]), num(c2[1]), num(p2[0]), num(p2[1])]
    return " ".join(parts)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_d(cx, cy, r_out, r_in, n=5, rot=-90, round_=0.0):
    """A star; round_ > 0 softens its tips with quadratic corners."""
    pts = star_points(cx, cy, r_out, r_in, n, rot)
    if round_ <= 0:
        return poly_d(pts)
    return rounded_poly_d(pts, round_)


def rounded_poly_d(pts, t):
    """Polygon with every corner cut at share t of its edges and bent back with a quadratic."""
    n = len(pts)
    parts = []
    for i in range(n):
        p, a, b = pts[i], pts[i - 1], pts[(i + 1) % n]
        s = (p[0] + (a[0] - p[0]) * t, p[1] + (a[1] - p[1]) * t)
        e = (p[0] + (b[0] - p[0]) * t, p[1] + (b[1] - p[1]) * t)
        parts += ["M" if i == 0 else "L", num(s[0]), num(s[1]), "Q", num(p[0]), num(p[1]), num(e[0]), num(e[1])]
    parts.append("Z")
    return " ".join(parts)


def heart_d(cx, cy, w, h):
    """A plump heart centred on (cx, cy), w wide and h tall."""
    x0, y0 = cx - w / 2, cy - h / 2
    return P(
        "M", cx, y0 + h * 0.28,
        "C", cx - w * 0.08, y0 + h * 0.02, x0, y0 - h * 0.02, x0, y0 + h * 0.3,
        "C", x0, y0 + h * 0.58, cx - w * 0.2, y0 + h * 0.78, cx, y0 + h,
        "C", cx + w * 0.2, y0 + h * 0.78, x0 + w, y0 + h * 0.58, x0 + w, y0 + h * 0.3,
        "C", x0 + w, y0 - h * 0.02, cx + w * 0.08, y0 + h * 0.02, cx, y0 + h * 0.28, "Z",
    )


def flower_d(cx, cy, r, petals=6, depth=0.28, rot=-90):
    """A scalloped flower outline (petals as bumps on a circle)."""
    pts = []
    steps = petals * 12
    for i in range(steps):
        a = math.radians(rot + 360 * i / steps)
        k = 1 - depth + depth * abs(math.cos(math.pi * petals * i / steps))
        pts.append((cx + r * k * math.cos(a), cy + r * k * math.sin(a)))
    return smooth_closed_d(pts)


def wobble_circle_pts(cx, cy, r, bumps, amp, steps=None, phase=0.0):
    steps = steps or bumps * 8
    pts = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        k = 1 + amp * math.cos(bumps * a + phase)
        pts.append((cx + r * k * math.cos(a), cy + r * k * math.sin(a)))
    return pts


def arc_pts(cx, cy, rx, ry, a0, a1, steps=16):
    return [
        (cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
         cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
        for i in range(steps + 1)
    ]


# ---------------------------------------------------------------- the document


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._grads = {}

    # gradients are shared by key, declared in <defs> ahead of the shapes that use them
    def linear(self, stops, x1=0, y1=0, x2=0, y2=100):
        key = ("l", tuple(stops), x1, y1, x2, y2)
        if key not in self._grads:
            gid = "g%d" % len(self._grads)
            self._grads[key] = gid
            s = "".join(self._stop(st) for st in stops)
            self.defs.append(
                '<linearGradient id="%s" x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%">%s</linearGradient>'
                % (gid, num(x1), num(y1), num(x2), num(y2), s)
            )
        return "url(#%s)" % self._grads[key]

    def radial(self, stops, cx=50, cy=50, r=50, fx=None, fy=None):
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        key = ("r", tuple(stops), cx, cy, r, fx, fy)
        if key not in self._grads:
            gid = "g%d" % len(self._grads)
            self._grads[key] = gid
            s = "".join(self._stop(st) for st in stops)
            self.defs.append(
                '<radialGradient id="%s" cx="%s%%" cy="%s%%" r="%s%%" fx="%s%%" fy="%s%%">%s</radialGradient>'
                % (gid, num(cx), num(cy), num(r), num(fx), num(fy), s)
            )
        return "url(#%s)" % self._grads[key]

    @staticmethod
    def _stop(st):
        if len(st) == 2:
            off, col = st
            return '<stop offset="%s%%" stop-color="%s"/>' % (num(off), col)
        off, col, op = st
        return '<stop offset="%s%%" stop-color="%s" stop-opacity="%g"/>' % (num(off), col, round(op, 3))

    def raw(self, s):
        self.body.append(s)

    def path(self, d, fill="none", stroke=None, sw=None, opacity=None, transform=None, cap=None, join="round", extra=""):
        a = ['<path d="%s" fill="%s"' % (d, fill)]
        if stroke:
            a.append(' stroke="%s" stroke-width="%s" stroke-linejoin="%s"' % (stroke, num(sw if sw is not None else OW), join))
            if cap:
                a.append(' stroke-linecap="%s"' % cap)
        if opacity is not None and opacity < 1:
            a.append(' opacity="%s"' % ("%g" % round(opacity, 3)))
        if transform:
            a.append(' transform="%s"' % transform)
        a.append(extra + "/>")
        self.body.append("".join(a))

    def group(self, transform):
        self.body.append('<g transform="%s">' % transform)

    def end(self):
        self.body.append("</g>")

    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">' % (
            num(self.w), num(self.h), num(self.w), num(self.h))
        parts = [head]
        if self.defs:
            parts.append("<defs>" + "".join(self.defs) + "</defs>")
        parts += self.body
        parts.append("</svg>")
        return "\n".join(parts) + "\n"

    # ------------------------------------------------------------ house look

    def blob(self, ds, color, ow=None, shade=True, glint=True, bbox=None, shadow=None, lit=None, offset=None):
        """One soft, outlined body made of the union of the paths ds: an outline under everything,
        a darker shadow face, the base face nudged up-left over it, and a glint near the top-left.
        bbox (x, y, w, h) places the shrink and the glint; shapes are given as (d, bbox) pairs."""
        ow = OW if ow is None else ow
        if isinstance(ds, tuple):
            ds = [ds]
        shadow = shadow or dark(color)
        lit = lit or color
        for d, _ in ds:
            self.path(d, fill=OUT, stroke=OUT, sw=ow * 2)
        if shade:
            for d, _ in ds:
                self.path(d, fill=shadow)
            for d, bb in ds:
                self.path(d, fill=lit, transform=inset(bb, offset))
        else:
            for d, _ in ds:
                self.path(d, fill=lit)
        if glint:
            bb = bbox or union_bbox([b for _, b in ds])
            self.glint(bb)

    def glint(self, bb, opacity=None, scale=1.0):
        x, y, w, h = bb
        gx, gy = x + w * 0.27, y + h * 0.24
        rx, ry = w * 0.13 * scale, h * 0.075 * scale
        op = SH["glintOpacity"] if opacity is None else opacity
        self.path(ellipse_d(gx, gy, rx, ry), fill="#ffffff", opacity=op,
                  transform="rotate(-35 %s %s)" % (num(gx), num(gy)))
        self.path(circle_d(gx + rx * 1.35, gy - ry * 0.9, min(rx, ry) * 0.45), fill="#ffffff", opacity=op)

    def outlined(self, ds, color, ow=None):
        """Flat outlined union (icons on buttons): an outline under, the colour on top."""
        ow = OWS if ow is None else ow
        if isinstance(ds, str):
            ds = [ds]
        for d in ds:
            self.path(d, fill=OUT, stroke=OUT, sw=ow * 2)
        for d in ds:
            self.path(d, fill=color)

    def line(self, ds, color, w, ow=None, cap="round"):
        """Thick rounded strokes with an outline: a wide dark stroke under a coloured one."""
        ow = OWS if ow is None else ow
        if isinstance(ds, str):
            ds = [ds]
        for d in ds:
            self.path(d, stroke=OUT, sw=w + ow * 2, cap=cap)
        for d in ds:
            self.path(d, stroke=color, sw=w, cap=cap)


def inset(bb, offset=None):
    """Transform that shrinks a shape about its centre and nudges it up-left: the lit face."""
    x, y, w, h = bb
    off = SH["offset"] if offset is None else offset
    m = max(w, h)
    s = 1 - off
    cx, cy = x + w / 2, y + h / 2
    dx, dy = -m * off * 0.35, -m * off * 0.55
    tx, ty = cx * (1 - s) + dx, cy * (1 - s) + dy
    return "translate(%s %s) scale(%s)" % (num(tx), num(ty), "%g" % round(s, 4))


def union_bbox(bbs):
    x0 = min(b[0] for b in bbs)
    y0 = min(b[1] for b in bbs)
    x1 = max(b[0] + b[2] for b in bbs)
    y1 = max(b[1] + b[3] for b in bbs)
    return (x0, y0, x1 - x0, y1 - y0)


def C(cx, cy, r):
    """A circle as a (path, bbox) pair for blob()."""
    return (circle_d(cx, cy, r), (cx - r, cy - r, 2 * r, 2 * r))


def E(cx, cy, rx, ry):
    return (ellipse_d(cx, cy, rx, ry), (cx - rx, cy - ry, 2 * rx, 2 * ry))


def R(x, y, w, h, r=None):
    return (rrect_d(x, y, w, h, r), (x, y, w, h))


def Dp(d, bbox):
    return (d, bbox)


def pts_bbox(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))


def clip_poly(pts, x0, y0, x1, y1):
    """Clip a polygon to the box (x0, y0)-(x1, y1): the reader has no clip paths, so stripes
    and patterns are cut to their area here."""

    def clip(poly, inside, cut):
        out = []
        for i in range(len(poly)):
            a, b = poly[i - 1], poly[i]
            ia, ib = inside(a), inside(b)
            if ib:
                if not ia:
                    out.append(cut(a, b))
                out.append(b)
            elif ia:
                out.append(cut(a, b))
        return out

    def cx(xv):
        return lambda a, b: (xv, a[1] + (b[1] - a[1]) * (xv - a[0]) / (b[0] - a[0]))

    def cy(yv):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (yv - a[1]) / (b[1] - a[1]), yv)

    poly = list(pts)
    for inside, cut in ((lambda p: p[0] >= x0, cx(x0)), (lambda p: p[0] <= x1, cx(x1)),
                        (lambda p: p[1] >= y0, cy(y0)), (lambda p: p[1] <= y1, cy(y1))):
        if not poly:
            break
        poly = clip(poly, inside, cut)
    return poly
