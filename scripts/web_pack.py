#!/usr/bin/env python3
"""Packs the game's content for the page: the same folders, with every WAV sound encoded as
Ogg Vorbis (the mixer reads either; a page's sounds would otherwise be most of its download),
in two parts: PACK_DIR/first, what the game reads before and during the splash (the scene and
template files, the splash's sounds, the pictures of the splash and of the scenes it prepares),
which the page waits for, and PACK_DIR/later, the rest (most sounds, the other scenes'
pictures), which comes after the first frame. Only what changed since the last
packing is done again, and what left the content leaves the pack. Writes STAMP last, which the
page's link waits for.

    web_pack.py CONTENT_DIR PACK_DIR STAMP
"""
import json
import os
import shutil
import subprocess
import sys


# The first part: every scene and template file and what else the game reads as it starts, and
# the sounds and the folders of the pictures that the splash and the scenes it prepares ahead
# (the main menu, the loading scene and the album) name, since it looks them up while it shows.
FIRST_FILES = ("Config/", "Scenes/", "Prefabs/", "Animations/", "Materials/",
               "GameImages/App Icon.svg", "Sounds/blink.", "Sounds/bounce.", "Sounds/click.")
FIRST_SCENES = ("Splash Scene", "MainMenuScene", "LoadingScene", "Album Scene")


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def first_folders(source):
    """The picture folders and the sounds the first scenes and the templates they place name
    (a scene's preparation looks each up, and a file found missing stays missing)."""
    folders, files, seen = set(), [f"Scenes/{s}.json" for s in FIRST_SCENES], set()
    while files:
        name = files.pop()
        if name in seen or not os.path.isfile(os.path.join(source, name)):
            continue
        seen.add(name)
        with open(os.path.join(source, name), encoding="utf-8") as f:
            text = "".join(line for line in f if not line.lstrip().startswith("//"))
        try:
            doc = json.loads(text)
        except ValueError:
            continue  # the game says what is wrong with it
        for value in strings(doc):
            if os.path.isfile(os.path.join(source, value + ".json")):
                files.append(value + ".json")
            elif any(os.path.isfile(os.path.join(source, value + e)) for e in (".svg", ".png")):
                folders.add(os.path.dirname(value) + "/")
            elif any(os.path.isfile(os.path.join(source, value + e)) for e in (".wav", ".ogg")):
                folders.add(value + ".")  # a sound: itself
    return tuple(sorted(folders))


def packed_name(relative):
    return relative[:-4] + ".ogg" if relative.endswith(".wav") else relative


def pack(source, target):
    first = FIRST_FILES + first_folders(source)
    wanted = set()
    for folder, _, names in os.walk(source):
        for name in names:
            relative = os.path.relpath(os.path.join(folder, name), source)
            src = os.path.join(source, relative)
            part = "first" if relative.replace(os.sep, "/").startswith(first) else "later"
            dst = os.path.join(target, part, packed_name(relative))
            wanted.add(os.path.normpath(dst))
            if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src):
                continue
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if relative.endswith(".wav"):
                # Quality 0 (about 64 kbit/s for these mono clips) is clean for short effects on
                # a tablet's speaker, at half the bytes of quality 2; the encoder writes beside
                # and renames, so a stopped run leaves no half file that would count as done.
                partial = dst + ".part"
                done = subprocess.run(["oggenc", "-Q", "-q", "0", "-o", partial, src])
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
