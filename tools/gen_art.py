#!/usr/bin/env python3
"""Draws every picture of the game as SVG from the style sheet, into content/ (or the folder
given with --out). Each picture is a function registered under its resource path."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_common  # noqa: E402
import art_scenes  # noqa: E402,F401  (the package: each scene module registers its pictures)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write(out_root, only=None):
    count = 0
    for path, fn in sorted(art_common.PICTURES.items()):
        if only and only not in path:
            continue
        file = os.path.join(out_root, path + ".svg")
        os.makedirs(os.path.dirname(file), exist_ok=True)
        with open(file, "w", encoding="utf-8", newline="\n") as f:
            f.write(fn().text())
        count += 1
    return count


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(ROOT, "content"), help="content folder to write into")
    ap.add_argument("--only", default=None, help="write only the pictures whose path contains this text")
    ap.add_argument("--list", action="store_true", help="print the resource paths and stop")
    args = ap.parse_args()
    if args.list:
        for path in sorted(art_common.PICTURES):
            print(path)
        return
    print("gen_art: wrote %d pictures" % write(args.out, args.only))


if __name__ == "__main__":
    main()
