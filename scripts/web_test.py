#!/usr/bin/env python3
"""The browser test: headless Chromium loads the built page from a local server, the splash gives
way to the main menu, a screenshot of the page shows the menu's art, a tap on play (a real
touch through the browser) reaches the loading scene, and when the page is loaded anew the
settings are there again and a mouse click on play reaches the loading scene; last, the camera
in the making scene's settings menu offers the photo as a download.

Chromium is driven over its DevTools pipe (the page's workers run on real time, which a
virtual time budget would not wait for).

    web_test.py BUILD_FOLDER [--look SCENE SECONDS]
                                  VZ_WEB_SHOTS=DIR keeps the screenshots there (with --look,
                                  web-look.png: SCENE after SECONDS, and nothing else is tested),
                                  VZ_WEB_LOG=1 prints the page's log
"""
import json
import os
import queue
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib
import base64
import fcntl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_serve  # noqa: E402

WIDTH, HEIGHT = 540, 960
# The canvas is 1024 units high at 9:16 and centred; the play button stands at (0, -40).
PLAY = (WIDTH / 2, HEIGHT / 2 + 40 * HEIGHT / 1024)
CLEAR = (255, 246, 236)  # what shows where the game draws nothing
# The making scene, then the settings menu's gear and its camera, by the game's own scripted taps.
PHOTO_TAPS = "&--scene&Making%20Scene&--tap&1.5%3D%40Gear&--tap&3%3D%40Camera"
SETTINGS_READ = ("(() => { try { return FS.readFile('/home/web_user/.config/VezeviZeror/"
                 "settings.json', {encoding: 'utf8'}); } catch (e) { return String(e); } })()")


class DevTools:
    """Chromium's DevTools protocol over --remote-debugging-pipe: NUL-ended JSON both ways."""

    def __init__(self, proc, to_browser, from_browser):
        self.proc, self.out, self.inp = proc, to_browser, from_browser
        self.next_id, self.replies, self.events = 0, {}, queue.Queue()
        self.lock = threading.Condition()
        self.closed = False
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self.inp, 1 << 16)
            if not chunk:
                self.events.put(None)
                with self.lock:
                    self.closed = True
                    self.lock.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                data = json.loads(message)
                if "id" in data:
                    with self.lock:
                        self.replies[data["id"]] = data
                        self.lock.notify_all()
                else:
                    self.events.put(data)

    def call(self, method, params=None, session=None, timeout=30):
        with self.lock:
            self.next_id += 1
            key = self.next_id
        message = {"id": key, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self.lock:
            while key not in self.replies:
                if self.closed:
                    raise RuntimeError(f"{method}: the browser has gone")
                if not self.lock.wait(deadline - time.monotonic()):
                    raise TimeoutError(method)
            reply = self.replies.pop(key)
        if "error" in reply:
            raise RuntimeError(f"{method}: {reply['error']}")
        return reply.get("result", {})


def decode_png(data):
    """8-bit RGB or RGBA PNG (what Chromium's screenshots are) to rows of (r, g, b)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def menu_art_problems(rows):
    """What is wrong with a picture that should be the main menu: its art fills the page in
    many colours, and the play button (saturated, not the background) stands where it belongs."""
    problems = []
    pixels = [p for row in rows[::8] for p in row[::8]]
    bare = sum(1 for p in pixels if max(abs(a - b) for a, b in zip(p, CLEAR)) < 6)
    if bare > len(pixels) // 10:
        problems.append(f"{100 * bare // len(pixels)} % of the page shows no art")
    colours = {(r // 32, g // 32, b // 32) for r, g, b in pixels}
    if len(colours) < 12:
        problems.append(f"only {len(colours)} colours: the pictures did not draw")
    x, y = int(PLAY[0]) - 70, int(PLAY[1])  # the button's face, left of its white arrow
    patch = [rows[y + dy][x + dx] for dy in range(-20, 21, 5) for dx in range(-20, 21, 5)]
    saturated = sum(1 for r, g, b in patch if max(r, g, b) - min(r, g, b) > 60)
    if saturated < len(patch) // 2:
        problems.append(f"no play button at {x},{y}: {patch[len(patch) // 2]}")
    return problems


def main():
    folder = sys.argv[1]
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"web test: no page in {folder}", file=sys.stderr)
        return 1
    shots = os.environ.get("VZ_WEB_SHOTS", "")
    httpd = web_serve.server(folder, 0)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{httpd.server_address[1]}/index.html?--setting&PP%20Accepted%3D1"
    look = sys.argv[2:5] if len(sys.argv) == 5 and sys.argv[2] == "--look" else None
    if look:
        url += "&--scene&" + urllib.parse.quote(look[1])

    profile = tempfile.mkdtemp(prefix="vz-web-")
    # Kept above fd 4, so that placing them at 3 and 4 in the child overwrites neither.
    ends = (*os.pipe(), *os.pipe())
    to_browser_r, to_browser_w, from_browser_r, from_browser_w = (
        fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10) for fd in ends)
    for fd in ends:
        os.close(fd)

    def pipes():  # Chromium reads commands on fd 3 and writes replies on fd 4
        os.dup2(to_browser_r, 3)
        os.dup2(from_browser_w, 4)

    args = ["chromium", "--headless=new", "--remote-debugging-pipe", "--no-first-run",
            "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--mute-audio",
            f"--window-size={WIDTH},{HEIGHT}", f"--user-data-dir={profile}", "about:blank"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    browser_log = tempfile.TemporaryFile()
    proc = subprocess.Popen(args, preexec_fn=pipes, pass_fds=(3, 4),
                            stdout=subprocess.DEVNULL, stderr=browser_log)
    os.close(to_browser_r)
    os.close(from_browser_w)
    log, earlier, failures = [], [], []
    try:
        tools = DevTools(proc, to_browser_w, from_browser_r)
        target = tools.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = tools.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        tools.call("Runtime.enable", session=session)
        tools.call("Page.enable", session=session)
        tools.call("Emulation.setDeviceMetricsOverride", {"width": WIDTH, "height": HEIGHT,
                   "deviceScaleFactor": 1, "mobile": True}, session=session)
        tools.call("Emulation.setTouchEmulationEnabled", {"enabled": True}, session=session)
        started = time.monotonic()
        tools.call("Page.navigate", {"url": url}, session=session)

        def wait_for(text, timeout):
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                if any(text in line for line in log):
                    return True
                try:
                    event = tools.events.get(timeout=0.2)
                except queue.Empty:
                    continue
                if event is None:
                    return False
                if event.get("method") == "Runtime.consoleAPICalled":
                    line = " ".join(str(a.get("value", a.get("description", "")))
                                    for a in event["params"]["args"])
                    log.append(f"{time.monotonic() - started:7.2f}s {line}")
                elif event.get("method") == "Browser.downloadProgress":
                    if event["params"].get("state") == "completed":
                        log.append("download completed: " + event["params"].get("filePath", ""))
                elif event.get("method") == "Runtime.exceptionThrown":
                    log.append("exception: " + json.dumps(event["params"]["exceptionDetails"])[:400])
            return False

        def screenshot(name):
            data = base64.b64decode(tools.call("Page.captureScreenshot", {"format": "png"},
                                               session=session)["data"])
            if shots:
                os.makedirs(shots, exist_ok=True)
                with open(os.path.join(shots, f"web-{name}.png"), "wb") as f:
                    f.write(data)
            return data

        def tap(x, y):
            point = [{"x": x, "y": y}]
            tools.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point},
                       session=session)
            time.sleep(0.1)
            tools.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []},
                       session=session)

        def click(x, y):
            for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
                tools.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                           "button": "left", "clickCount": 1}, session=session)
                time.sleep(0.05)

        if look:
            if not wait_for(f'scene loaded: "{look[1]}"', 90):
                failures.append(f"the scene {look[1]} did not load")
            else:
                wait_for("never logged", float(look[2]))
                screenshot("look")
        elif not wait_for('scene loaded: "Splash Scene"', 90):
            failures.append("the splash never started")
        else:
            print(f"web test: first scene after {time.monotonic() - started:.2f} s")
            screenshot("splash")
        if not failures and not look and not wait_for('scene loaded: "MainMenuScene"', 60):
            failures.append("the splash never gave way to the main menu")
        if not failures and not look:
            wait_for("never logged", 2.0)  # the menu's buttons pop in
            problems = menu_art_problems(decode_png(screenshot("main-menu")))
            failures += ["main menu: " + p for p in problems]
            tap(*PLAY)
            if not wait_for('scene loaded: "LoadingScene"', 20):
                failures.append(f"a tap on play at {PLAY} did not reach the loading scene")
            else:
                wait_for("never logged", 0.5)
                screenshot("loading")
        if not failures and not look:
            # The settings outlive the page: a fresh load without the option reads them back.
            earlier += log
            log.clear()
            tools.call("Page.navigate", {"url": url.split("?")[0]}, session=session)
            if not wait_for('scene loaded: "Splash Scene"', 60):
                failures.append("the page did not start again")
            else:
                stored = tools.call("Runtime.evaluate", {"expression": SETTINGS_READ,
                                    "returnByValue": True}, session=session)["result"].get("value")
                if "PP Accepted" not in str(stored):
                    failures.append(f"the settings were not kept across loads: {stored!r}")
        if not failures and not look:
            # This time a mouse: the privacy dialog, already accepted, must not stand in the way.
            if not wait_for('scene loaded: "MainMenuScene"', 60):
                failures.append("the second load never reached the main menu")
            else:
                wait_for("never logged", 2.0)
                click(*PLAY)
                if not wait_for('scene loaded: "LoadingScene"', 20):
                    failures.append(f"a click on play at {PLAY} did not reach the loading scene")
        if not failures and not look:
            # The photo: the camera in the settings menu offers the picture as a download.
            tools.call("Browser.setDownloadBehavior", {"behavior": "allowAndName",
                       "downloadPath": profile + "/downloads", "eventsEnabled": True})
            earlier += log
            log.clear()
            tools.call("Page.navigate", {"url": url + PHOTO_TAPS}, session=session)
            if not wait_for("download completed: ", 40):
                failures.append("the camera's photo was not offered as a download")
            else:
                path = next(line for line in log if "download completed: " in line).split(": ", 1)[1]
                with open(path, "rb") as f:
                    if f.read(3) != b"\xff\xd8\xff":
                        failures.append("the downloaded photo is no JPEG")
    except (OSError, TimeoutError, RuntimeError) as e:
        failures.append(f"the browser stopped answering: {e!r}")
        browser_log.seek(0)
        log.extend("chromium: " + line for line in
                   browser_log.read().decode(errors="replace").splitlines()[-20:])
    finally:
        proc.kill()
        proc.wait()
        httpd.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    if os.environ.get("VZ_WEB_LOG"):
        print("the page's log:\n  " + "\n  ".join(earlier + log))
    if failures:
        print("web test: FAILED\n  " + "\n  ".join(failures), file=sys.stderr)
        print("the page's log:\n  " + "\n  ".join((earlier + log)[-60:]), file=sys.stderr)
        return 1
    if look:
        print(f"web test: {look[1]} after {look[2]} s is in {shots or '(nowhere: set VZ_WEB_SHOTS)'}")
        return 0
    print("web test: the page plays from the splash to the loading scene by touch, keeps its "
          "settings, plays again by mouse, and offers the photo as a download")
    return 0


if __name__ == "__main__":
    sys.exit(main())
