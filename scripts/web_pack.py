#!/usr/bin/env python3
"""Packs the game's content for the page: the same folders, with every WAV sound encoded as
Ogg Vorbis (the mixer reads either; a page's sounds would otherwise be most of its download).
Only what changed since the last packing is done again, and what left the content leaves the
pack. Writes STAMP last, which the page's link waits for.

    web_pack.py CONTENT_DIR PACK_DIR STAMP
"""
import os
import shutil
import subprocess
import sys


def packed_name(relative):
    return relative[:-4] + ".ogg" if relative.endswith(".wav") else relative


def pack(source, target):
    wanted = set()
    for folder, _, names in os.walk(source):
        for name in names:
            relative = os.path.relpath(os.path.join(folder, name), source)
            src = os.path.join(source, relative)
            dst = os.path.join(target, packed_name(relative))
            wanted.add(os.path.normpath(dst))
            if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src):
                continue
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if relative.endswith(".wav"):
                # Quality 2 (about 96 kbit/s) is clean for these short effects on a tablet's
                # speaker; the encoder writes beside and renames, so a stopped run leaves no
                # half file that would count as done.
                partial = dst + ".part"
                done = subprocess.run(["oggenc", "-Q", "-q", "2", "-o", partial, src])
                if done.returncode != 0:
                    print(f"web pack: cannot encode {src}", file=sys.stderr)
                    return False
                os.replace(partial, dst)
            else:
                shutil.copyfile(src, dst)
    for folder, _, names in os.walk(target, topdown=False):
        for name in names:
            path = os.path.normpath(os.path.join(folder, name))
            if path not in wanted:
                os.remove(path)
        if folder != target and not os.listdir(folder):
            os.rmdir(folder)
    return True


if __name__ == "__main__":
    if not pack(sys.argv[1], sys.argv[2]):
        sys.exit(1)
    with open(sys.argv[3], "w") as f:
        f.write("packed\n")
