#!/usr/bin/env python3
"""Finishes a linked page in its folder: packs the content's later part as later.data (with its loader, later.js), which the page asks for once the game runs, writes the
big files' sizes into index.html (for its progress bar), makes the icons and the manifest, writes the service worker with the page's
version (a hash of what it serves) and the list of files it keeps, and a gzip and a Zstandard
copy of each big file, which the server sends to browsers that take either (Zstandard is a sixth
smaller for the program).

    web_finish.py PAGE_FOLDER SOURCE_FOLDER LATER_CONTENT
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

BIG = ["index.html", "index.js", "index.wasm", "index.data", "index.worker.js", "later.js",
       "later.data"]


def file_packager():
    emcc = os.path.realpath(shutil.which("emcc") or "/usr/share/emscripten/emcc")
    return os.path.join(os.path.dirname(emcc), "tools", "file_packager.py")


def finish(folder, source, later):
    def at(name):
        return os.path.join(folder, name)

    packed = subprocess.run([sys.executable, file_packager(), "later.data", "--preload",
                             f"{later}@/content", "--js-output=later.js"], cwd=folder)
    if packed.returncode != 0:
        print("web finish: the later content was not packed", file=sys.stderr)
        return False

    html = open(at("index.html"), encoding="utf-8").read()
    sizes = {"wasm": os.path.getsize(at("index.wasm")), "data": os.path.getsize(at("index.data"))}
    html = re.sub(r"/\*VZ_SIZES\*/\{[^}]*\}", "/*VZ_SIZES*/" + json.dumps(sizes), html)
    with open(at("index.html"), "w", encoding="utf-8") as f:
        f.write(html)

    icon = os.path.join(source, "content", "GameImages", "App Icon.svg")
    shutil.copyfile(icon, at("icon.svg"))
    for side in (192, 512):
        made = subprocess.run(["rsvg-convert", "-w", str(side), "-h", str(side), "-o",
                               at(f"icon-{side}.png"), icon])
        if made.returncode != 0:
            print(f"web finish: the {side} px icon was not made", file=sys.stderr)
            return False
    shutil.copyfile(os.path.join(source, "web", "manifest.webmanifest"),
                    at("manifest.webmanifest"))

    # The large icon is the browser's to fetch when the page is installed: kept by the worker
    # it would be 90 kB more on every first visit.
    served = [n for n in BIG if os.path.exists(at(n))] + [
        "manifest.webmanifest", "icon.svg", "icon-192.png"]
    digest = hashlib.sha256()
    for name in served + ["icon-512.png"]:
        with open(at(name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    worker = open(os.path.join(source, "web", "sw.js"), encoding="utf-8").read()
    worker = worker.replace("/*VZ_VERSION*/", digest.hexdigest()[:16])
    worker = worker.replace("/*VZ_FILES*/[]", json.dumps(served))
    with open(at("sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    for name in [n for n in BIG if os.path.exists(at(n))] + ["sw.js", "manifest.webmanifest"]:
        with open(at(name), "rb") as f, open(at(name + ".gz.part"), "wb") as out:
            with gzip.GzipFile(fileobj=out, mode="wb", compresslevel=9, mtime=0) as packed:
                packed.write(f.read())
        os.replace(at(name + ".gz.part"), at(name + ".gz"))
        # A browser decodes Zstandard only with a window of 8 MB at most.
        made = subprocess.run(["zstd", "-q", "-f", "-19", "--zstd=wlog=23", at(name), "-o",
                               at(name + ".zst.part")])
        if made.returncode != 0:
            print(f"web finish: {name} was not compressed with zstd", file=sys.stderr)
            return False
        os.replace(at(name + ".zst.part"), at(name + ".zst"))
    return True


if __name__ == "__main__":
    sys.exit(0 if finish(sys.argv[1], sys.argv[2], sys.argv[3]) else 1)
