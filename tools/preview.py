#!/usr/bin/env python3
"""Quick look at the art while drawing it: lays the generated pictures whose resource path
contains the given text out on one sheet and renders it to PNG with rsvg-convert (Debian's
librsvg2-bin). Only for looking; the game and its build never need it.

    tools/preview.py "Making Scene" /tmp/making.png [--cols 6] [--cell 200]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_common  # noqa: E402
import art_scenes  # noqa: E402,F401
from gen_art import write  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("filter")
    ap.add_argument("png")
    ap.add_argument("--cols", type=int, default=6)
    ap.add_argument("--cell", type=int, default=200)
    ap.add_argument("--bg", default="#8a8a8a")
    ap.add_argument("--renderer", default=None,
                    help="a program taking pairs 'in.svg out.png' (for example one over SDL_image) "
                         "that draws each picture first, so the sheet shows that rasteriser's result")
    args = ap.parse_args()
    tmp = tempfile.mkdtemp(prefix="vz-preview-")
    try:
        write(tmp, args.filter)
        paths = sorted(p for p in art_common.PICTURES if args.filter in p)
        ext = ".svg"
        if args.renderer:
            pairs = []
            for p in paths:
                pairs += [os.path.join(tmp, p + ".svg"), os.path.join(tmp, p + ".png")]
            subprocess.run([args.renderer] + pairs, check=True)
            ext = ".png"
        cell, cols = args.cell, args.cols
        rows = (len(paths) + cols - 1) // cols
        lab = 26
        sw, sh = cols * cell, rows * (cell + lab)
        out = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
               'width="%d" height="%d"><rect width="100%%" height="100%%" fill="%s"/>' % (sw, sh, args.bg)]
        for i, p in enumerate(paths):
            svg = art_common.PICTURES[p]()
            w, h = svg.w, svg.h
            k = min((cell - 8) / w, (cell - 8) / h)
            x = (i % cols) * cell + (cell - w * k) / 2
            y = (i // cols) * (cell + lab) + (cell - h * k) / 2
            out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#666"/>'
                       % ((i % cols) * cell, (i // cols) * (cell + lab), cell, cell + lab))
            out.append('<image x="%.1f" y="%.1f" width="%.1f" height="%.1f" xlink:href="%s"/>'
                       % (x, y, w * k, h * k, p.replace("&", "&amp;") + ext))
            label = p.replace("GameImages/", "") + "  %dx%d" % (w, h)
            out.append('<text x="%d" y="%d" font-size="12" font-family="sans-serif" fill="#fff">%s</text>'
                       % ((i % cols) * cell + 4, (i // cols) * (cell + lab) + cell + 16, label.replace("&", "&amp;")))
        out.append("</svg>")
        sheet = os.path.join(tmp, "sheet.svg")
        with open(sheet, "w") as f:
            f.write("\n".join(out))
        subprocess.run(["rsvg-convert", "-o", args.png, sheet], check=True)
        print("preview: %d pictures -> %s" % (len(paths), args.png))
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
