"""Pieces shared by the game's pictures: buttons, backgrounds, the mascot, cotton candy and
sticks, and the table of pictures (resource path -> drawing function) that gen_art.py writes."""

import math
import random

import icons
from svglib import (OUT, OW, OWS, STYLE, UI, C, Dp, E, P, R, Svg, arc_pts, circle_d, dark,  # noqa: F401
                    ellipse_d, flower_d, heart_d, light, mix, num, pts_bbox, poly_d, rounded_poly_d,
                    rrect_d, smooth_closed_d, smooth_open_d, star_d, wobble_circle_pts, inset)

PICTURES = {}
FLAVORS = {int(k): v["color"] for k, v in STYLE["flavors"].items() if k.isdigit()}
STICKS = {int(k): v for k, v in STYLE["sticks"].items() if k.isdigit()}
SHAPES = {int(k): v for k, v in STYLE["shapes"].items() if k.isdigit()}
BG = STYLE["backgrounds"]
W, H = STYLE["canvas"]["width"], STYLE["canvas"]["height"]


def picture(path):
    def wrap(fn):
        PICTURES[path] = fn
        return fn
    return wrap


def add(path, fn):
    PICTURES[path] = fn


# ================================================================ shared pieces


def round_button(size, color, icon, icon_color="#ffffff", icon_scale=0.58, ow=None):
    s = Svg(size, size)
    ow = OW if ow is None else ow
    r = size / 2 - ow - 1
    c = size / 2
    s.blob(C(c, c, r), color, ow=ow)
    if icon:
        isz = size * icon_scale
        icons.draw(s, icon, c - isz / 2, c - isz / 2 + size * 0.01, isz, icon_color, color)
    return s


def square_button(w, h, color, icon, icon_scale=0.62, radius=None):
    s = Svg(w, h)
    s.blob(R(OW + 1, OW + 1, w - 2 * OW - 2, h - 2 * OW - 2, radius), color)
    if icon:
        isz = min(w, h) * icon_scale
        icons.draw(s, icon, w / 2 - isz / 2, h / 2 - isz / 2, isz, "#ffffff", color)
    return s


def sparkle_d(cx, cy, r, thin=0.28):
    """A four-point twinkle."""
    k = r * thin
    return P("M", cx, cy - r, "Q", cx + k * 0.35, cy - k * 0.35, cx + r, cy,
             "Q", cx + k * 0.35, cy + k * 0.35, cx, cy + r,
             "Q", cx - k * 0.35, cy + k * 0.35, cx - r, cy,
             "Q", cx - k * 0.35, cy - k * 0.35, cx, cy - r, "Z")


def soft_ellipse(s, cx, cy, rx, ry, color, peak, rings=14, inner=0.25):
    """A soft-edged ellipse as many faint rings stacked up (the reader draws radial gradients
    circular in a wide box): peak opacity in the middle, fading out to nothing at the rim."""
    op = 1 - (1 - peak) ** (1 / rings)
    for i in range(rings):
        k = 1 - (1 - inner) * i / (rings - 1)
        s.path(ellipse_d(cx, cy, rx * k, ry * k), fill=color, opacity=round(op, 3))


def sky(s, top, bottom):
    s.path(P("M 0 0 H", W, "V", H, "H 0 Z"), fill=s.linear([(0, top), (100, bottom)]))


def cloud_ds(cx, cy, w, h):
    """A soft cloud as circles (for blob)."""
    parts = [C(cx - w * 0.28, cy + h * 0.12, h * 0.36), C(cx, cy - h * 0.05, h * 0.5),
             C(cx + w * 0.27, cy + h * 0.1, h * 0.38), E(cx, cy + h * 0.22, w * 0.46, h * 0.28)]
    return parts


def twinkles(s, rnd, n, box, color="#ffffff", rmin=6, rmax=16, opacity=0.8):
    x0, y0, x1, y1 = box
    for _ in range(n):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        s.path(sparkle_d(x, y, rnd.uniform(rmin, rmax)), fill=color, opacity=opacity)


def dots(s, rnd, n, box, colors, rmin=6, rmax=14, opacity=0.5):
    x0, y0, x1, y1 = box
    for _ in range(n):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        s.path(circle_d(x, y, rnd.uniform(rmin, rmax)), fill=rnd.choice(colors), opacity=opacity)


def awning(s, y, h, c1, c2, n=8):
    """A striped shop awning across the top, with a scalloped hem."""
    sw = W / n
    s.path(P("M 0 0 H", W, "V", y + h, "H 0 Z"), fill=OUT)
    for i in range(-1, n + 1):  # a stripe past each edge, so no outline runs down the edge
        x = i * sw
        col = c1 if i % 2 == 0 else c2
        d = P("M", x, 0, "H", x + sw, "V", y, "A", sw / 2, h, 0, 0, 1, x, y, "Z")
        s.path(d, fill=col, stroke=OUT, sw=OW)
        s.path(P("M", x + sw * 0.18, y * 0.2, "V", y * 0.8), stroke="#ffffff", sw=6, cap="round", opacity=0.45)


def bunting(s, y, colors, sag=26, n=9):
    s.path(P("M", -10, y, "Q", W / 2, y + sag * 2, W + 10, y), stroke=OUT, sw=5)
    for i in range(n):
        t = (i + 0.5) / n
        x = -10 + (W + 20) * t
        yy = (1 - t) ** 2 * y + 2 * (1 - t) * t * (y + sag * 2) + t * t * y
        d = rounded_poly_d([(x - 28, yy - 2), (x + 28, yy - 2), (x, yy + 58)], 0.1)
        s.path(d, fill=colors[i % len(colors)], stroke=OUT, sw=OWS)
        s.path(circle_d(x, yy + 18, 6), fill="#ffffff", opacity=0.6)


def table(s, y, top, front):
    s.path(rrect_d(-20, y, W + 40, 40, 18), fill=top, stroke=OUT, sw=OW)
    s.path(P("M -10", y + 36, "H", W + 10, "V", H + 10, "H -10 Z"), fill=front, stroke=OUT, sw=OW)
    s.path(P("M 0", y + 12, "H", W), stroke="#ffffff", sw=6, opacity=0.4, cap="round")
    for i in range(0, W, 96):
        s.path(circle_d(i + 48, y + 110, 10), fill="#ffffff", opacity=0.35)


def wall_stripes(s, c1, c2, y0, y1, n=12):
    sw = W / n
    for i in range(n):
        s.path(P("M", i * sw, y0, "H", (i + 1) * sw, "V", y1, "H", i * sw, "Z"), fill=c1 if i % 2 == 0 else c2)


# ================================================================ characters and candy


def fluffy_outline(cx, cy, w, h, shape, bumps=None, amp=0.07, phase=0.0):
    """The bumpy outline of cotton candy in one of the shapes, as points."""
    pts = []
    if shape == "cloud":
        bumps = bumps or 9
        steps = bumps * 6
        for i in range(steps):
            a = 2 * math.pi * i / steps
            k = 1 + amp * abs(math.cos(bumps * a / 2 + phase)) * 1.6 - amp * 0.6
            pts.append((cx + w / 2 * k * math.cos(a), cy + h / 2 * k * math.sin(a)))
        return pts
    bumps = bumps or 26
    # Eight points a bump, evenly spaced along the outline, so every bump comes out the same
    # round scallop (too few points, or points bunched by the curve's parameter, make them ragged).
    n = bumps * 8
    if shape == "heart":
        base = _heart_pts(cx, cy, w, h, 400)
    elif shape == "star":
        base = _star_round_pts(cx, cy + h * 0.04, w * 0.52, w * 0.3, 400)
    else:  # flower
        base = []
        for i in range(400):
            a = 2 * math.pi * i / 400 - math.pi / 2
            k = 0.66 + 0.34 * abs(math.cos(2.5 * (a + math.pi / 2)))
            base.append((cx + w / 2 * k * math.cos(a), cy + h / 2 * k * math.sin(a)))
    # a heart's tip wants rounding off; a flower keeps the notches between its petals
    base = _soften(_resample_closed(base, n), {"heart": 60, "star": 20}.get(shape, 8))
    calm = _corner_calm(base, bumps)
    out = []
    for i, (x, y) in enumerate(base):
        px, py = base[(i + 1) % n]
        qx, qy = base[i - 1]
        tx, ty = px - qx, py - qy
        ln = math.hypot(tx, ty) or 1
        nx, ny = ty / ln, -tx / ln
        # a calm stretch sits at the bumps' mean height, so it neither dents nor sticks out
        wave = abs(math.sin(math.pi * bumps * i / n + phase)) - 0.4
        bump = amp * min(w, h) * 0.5 * (wave * calm[i] + (2 / math.pi - 0.4) * (1 - calm[i]))
        out.append((x + nx * bump, y + ny * bump))
    return out


def _resample_closed(pts, n):
    """n points evenly spaced along the closed polyline pts, starting at its first point."""
    segs = [(pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts))]
    lens = [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in segs]
    total = sum(lens)
    out, j, start = [], 0, 0.0
    for i in range(n):
        d = total * i / n
        while j < len(segs) - 1 and start + lens[j] < d:
            start += lens[j]
            j += 1
        (ax, ay), (bx, by) = segs[j]
        t = (d - start) / lens[j] if lens[j] else 0
        out.append((ax + (bx - ax) * t, ay + (by - ay) * t))
    return out


def _soften(pts, passes):
    """Rounds sharp corners (a heart's tip) by averaging each point with its neighbours."""
    n = len(pts)
    for _ in range(passes):
        pts = [((pts[i - 1][0] + 2 * pts[i][0] + pts[(i + 1) % n][0]) / 4,
                (pts[i - 1][1] + 2 * pts[i][1] + pts[(i + 1) % n][1]) / 4) for i in range(n)]
    return pts


def _corner_calm(pts, bumps):
    """Per point, 1 on smooth stretches and falling to 0 at sharp corners (a heart's tip and dip,
    a flower's notches): bumps pushed along the normal there fold over into knots."""
    n = len(pts)
    k = max(2, n // (bumps * 2))
    sharp = []
    for i in range(n):
        ax, ay = pts[i - k]
        bx, by = pts[i]
        cx, cy = pts[(i + k) % n]
        a1 = math.atan2(by - ay, bx - ax)
        a2 = math.atan2(cy - by, cx - bx)
        turn = abs((a2 - a1 + math.pi) % (2 * math.pi) - math.pi)
        sharp.append(turn > math.radians(50))
    reach = max(3, n // (bumps * 1))  # about a bump either side of a corner
    calm = []
    for i in range(n):
        d = min((abs(i - j) if abs(i - j) <= n // 2 else n - abs(i - j)) for j in range(n) if sharp[j]) if any(sharp) else n
        t = min(1.0, d / reach)
        calm.append(t * t * (3 - 2 * t))
    return calm


def _heart_pts(cx, cy, w, h, n):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x / 34 * w, cy - (y + 2.5) / 30 * h))
    return pts


def _star_round_pts(cx, cy, ro, ri, n):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        k = math.cos(5 * (a + math.pi / 2))
        r = ri + (ro - ri) * ((k + 1) / 2) ** 1.6
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def inside(pts, x, y):
    """Even-odd point-in-polygon test."""
    hit = False
    n = len(pts)
    for i in range(n):
        (x1, y1), (x2, y2) = pts[i - 1], pts[i]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def lit_face_pts(pts, depth, base=1.0):
    """The lit face of a bumpy body: its outline moved inward along the normals, barely on the
    upper left where the light comes from and by depth on the lower right, so the shadow face
    shows as a band there. A shrunk, nudged copy of the outline would poke out of it at dents
    and along the upper-left edges. Normals come from points a little way apart, so each bump
    moves as a whole and keeps its shape."""
    n = len(pts)
    area = sum(pts[i - 1][0] * pts[i][1] - pts[i][0] * pts[i - 1][1] for i in range(n))
    sign = 1 if area > 0 else -1
    k = max(1, n // 24)
    lx, ly = 0.53, 0.85  # towards the shadow: down and to the right (y points down)
    out = []
    for i, (x, y) in enumerate(pts):
        tx = pts[(i + k) % n][0] - pts[i - k][0]
        ty = pts[(i + k) % n][1] - pts[i - k][1]
        ln = math.hypot(tx, ty) or 1
        nx, ny = sign * ty / ln, -sign * tx / ln  # outward
        a = base + depth * max(0.0, (nx * lx + ny * ly + 1) / 2) ** 1.5
        out.append((x - nx * a, y - ny * a))
    return out


def shrunk(pts, k):
    x, y, w, h = pts_bbox(pts)
    cx, cy = x + w / 2, y + h / 2
    return [(cx + (px - cx) * k, cy + (py - cy) * k) for px, py in pts]


def candy_body(s, pts, color, swirls=True, seed=1, ow=None):
    """Cotton candy: an outlined bumpy body with soft shading, swirls of fluff and a glint,
    both kept well inside the outline."""
    ow = OW if ow is None else ow
    d = smooth_closed_d(pts)
    bb = pts_bbox(pts)
    s.path(d, fill=OUT, stroke=OUT, sw=ow * 2)
    s.path(d, fill=dark(color, 0.16))
    lit = smooth_closed_d(lit_face_pts(pts, max(bb[2], bb[3]) * 0.06))
    s.path(lit, fill=s.radial([(0, light(color, 0.45)), (60, color), (100, mix(color, OUT, 0.05))], 40, 36, 70))
    x, y, w, h = bb
    core = shrunk(pts, 0.78)
    if swirls:
        rnd = random.Random(seed)
        placed = 0
        for _ in range(60):
            if placed == 5:
                break
            cx = x + w * rnd.uniform(0.25, 0.75)
            cy = y + h * rnd.uniform(0.28, 0.72)
            r = min(w, h) * rnd.uniform(0.1, 0.16)
            a0 = rnd.uniform(0, 360)
            arc = arc_pts(cx, cy, r, r * 0.7, a0, a0 + rnd.uniform(110, 160), 8)
            if not all(inside(core, px, py) for px, py in arc):
                continue
            s.path(smooth_open_d(arc), stroke=light(color, 0.6), sw=max(4, min(w, h) * 0.03), cap="round", opacity=0.6)
            placed += 1
    # the glint goes up-left, as far out as the shape allows
    gx, gy = x + w * 0.27, y + h * 0.24
    cx, cy = x + w / 2, y + h / 2
    for t in range(11):
        px, py = gx + (cx - gx) * t / 10, gy + (cy - gy) * t / 10
        ok = all(inside(core, px + dx * w * 0.14, py + dy * h * 0.1) for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)))
        if ok:
            gx, gy = px, py
            break
    s.glint((gx - w * 0.27, gy - h * 0.24, w, h), scale=0.9)


def mascot(s, cx, cy, scale=1.0, eyes_open=True, color=None, stick=True):
    """The game's cotton candy friend: a fluffy pink cloud on a stick with a big smile."""
    color = color or FLAVORS[1]
    k = scale
    ow = max(3.0, OW * min(1.0, k * 1.2))
    if stick:
        sx, sy = cx, cy + 100 * k
        s.path(rrect_d(sx - 14 * k, sy, 28 * k, 150 * k, 14 * k), fill=OUT, stroke=OUT, sw=ow * 2)
        s.path(rrect_d(sx - 14 * k, sy, 28 * k, 150 * k, 14 * k), fill="#ffffff")
        for i in range(4):  # a fifth would poke out of the stick's rounded end
            y = sy + (14 + i * 30) * k
            s.path(P("M", sx - 14 * k, y + 8 * k, "L", sx + 14 * k, y - 6 * k, "L", sx + 14 * k, y + 6 * k,
                     "L", sx - 14 * k, y + 20 * k, "Z"), fill=UI["pink"])
        s.path(rrect_d(sx - 14 * k, sy, 28 * k, 150 * k, 14 * k), stroke=OUT, sw=ow * 0.7)
    pts = fluffy_outline(cx, cy, 340 * k, 280 * k, "cloud", bumps=10, amp=0.09)
    candy_body(s, pts, color, swirls=False, ow=ow)
    # cheeks
    for dx in (-92, 92):
        s.path(ellipse_d(cx + dx * k, cy + 38 * k, 26 * k, 16 * k), fill=mix(color, "#ff4f86", 0.45), opacity=0.8)
    if eyes_open:
        for dx in (-58, 58):
            ex, ey = cx + dx * k, cy - 8 * k
            s.path(ellipse_d(ex, ey, 30 * k, 36 * k), fill="#ffffff", stroke=OUT, sw=ow * 0.7)
            s.path(ellipse_d(ex + 4 * k, ey + 6 * k, 19 * k, 24 * k), fill=OUT)
            s.path(circle_d(ex - 3 * k, ey - 4 * k, 8 * k), fill="#ffffff")
            s.path(circle_d(ex + 10 * k, ey + 16 * k, 4 * k), fill="#ffffff")
    else:
        for dx in (-58, 58):
            ex, ey = cx + dx * k, cy - 2 * k
            s.path(P("M", ex - 26 * k, ey, "Q", ex, ey + 24 * k, ex + 26 * k, ey), stroke=OUT, sw=9 * k, cap="round")
            for j in (-1, 0, 1):
                s.path(P("M", ex + j * 14 * k, ey + 9 * k - abs(j) * 3 * k, "L", ex + j * 19 * k, ey + 19 * k - abs(j) * 3 * k),
                       stroke=OUT, sw=4 * k, cap="round")
    # smile with tongue
    mx, my = cx, cy + 48 * k
    mouth = P("M", mx - 42 * k, my - 6 * k, "Q", mx, my + 8 * k, mx + 42 * k, my - 6 * k,
              "Q", mx + 36 * k, my + 46 * k, mx, my + 48 * k, "Q", mx - 36 * k, my + 46 * k, mx - 42 * k, my - 6 * k, "Z")
    s.path(mouth, fill="#7a2e4c", stroke=OUT, sw=ow * 0.8)
    s.path(ellipse_d(mx, my + 32 * k, 20 * k, 12 * k), fill="#ff7a9c")
    s.path(mouth, stroke=OUT, sw=ow * 0.8)


def mascot_picture(w, h, cx, cy, scale, color):
    """A picture of just the mascot, eyes open."""
    s = Svg(w, h)
    mascot(s, cx, cy, scale, eyes_open=True, color=color)
    return s


def stick_picture(n, w=48, h=420):
    st = STICKS[n]
    s = Svg(w, h)
    x, y, sw_, sh = OW, OW, w - 2 * OW, h - 2 * OW
    body = rrect_d(x, y, sw_, sh, sw_ / 2)
    s.path(body, fill=OUT, stroke=OUT, sw=OW * 2)
    s.path(body, fill=st["color"])
    if st["stripe"] != "none":
        step = sw_ * 1.5
        yy = y - sw_
        while yy < y + sh:
            d = P("M", x, yy + sw_ * 0.9, "L", x + sw_, yy, "L", x + sw_, yy + sw_ * 0.55, "L", x, yy + sw_ * 1.45, "Z")
            # keep the stripes inside the rounded ends
            if yy > y + sw_ * 0.05 and yy + sw_ * 1.45 < y + sh - sw_ * 0.1:
                s.path(d, fill=st["stripe"])
            yy += step
    else:
        for i in range(4):
            yy = y + sh * (0.15 + 0.22 * i)
            s.path(P("M", x + sw_ * 0.3, yy, "Q", x + sw_ * 0.5, yy + 14, x + sw_ * 0.35, yy + 30), stroke=dark(st["color"], 0.25), sw=3, cap="round")
    s.path(rrect_d(x + sw_ * 0.6, y + sw_ * 0.5, sw_ * 0.22, sh - sw_, sw_ * 0.11), fill=dark(st["color"], 0.14), opacity=0.45)
    s.path(rrect_d(x + sw_ * 0.16, y + sw_ * 0.5, sw_ * 0.18, sh * 0.55, sw_ * 0.09), fill="#ffffff", opacity=0.6)
    s.path(body, stroke=OUT, sw=OWS)
    return s


def cotton_candy(shape, flavor, size=340):
    s = Svg(size, size)
    name = SHAPES[shape]
    m = OW * 2 + 6
    inner = size - 2 * m
    if name == "cloud":
        pts = fluffy_outline(size / 2, size / 2, inner * 0.94, inner * 0.86, "cloud", bumps=11, amp=0.06)
    elif name == "heart":
        pts = fluffy_outline(size / 2, size / 2, inner * 0.96, inner * 0.9, "heart", bumps=30, amp=0.07)
    elif name == "star":
        pts = fluffy_outline(size / 2, size / 2, inner * 1.0, inner, "star", bumps=34, amp=0.06)
    else:
        pts = fluffy_outline(size / 2, size / 2, inner * 0.98, inner * 0.98, "flower", bumps=30, amp=0.06)
    candy_body(s, pts, FLAVORS[flavor], seed=shape * 10 + flavor)
    return s


