#!/usr/bin/env python3
"""The browser test: headless Chromium plays the built page as a child and a grown-up would,
by the browser's own input only (touches, and a mouse for some of it):

1. A whole round from the plain address in a fresh profile: the privacy dialog accepted, play,
   a flavour, a stick and a shape chosen, the sugar bowl carried to the machine and the candy
   wound onto its stick by touch drags, the settings menu's music switch and camera (the photo
   offered as a JPEG download with its toast), a sticker put on and dragged by the mouse, the
   candy eaten bite by bite and the next button to a new round. Each scene, settled, is
   compared with the desktop build's picture of the same scene at the same moment (the same
   seed and choices): a wrong picture, a missing object or a blank canvas is told apart from
   the two renderers' small differences. Sound waits, silent, for the first touch, then runs.
2. The page loaded anew (with the trace, to read the parental gate's question): the settings
   read back from the browser's storage, music staying off; a mouse on more games meets the
   gate, and nothing opens until the right answer; the back key and yes leave the game, and
   the page goes silent and shows a button to play again.
3. The ad test panel by touch: the country lookup and the connectivity check go out through
   the browser, a failing reply comes back to each, and the game logs it and goes on.
4. With the network cut, the page opens and plays from what its service worker kept, and the
   browser finds it installable; a new version of the page on the server is what the next
   visit shows, and what it keeps from then on.
5. Served by a plain static server (no isolation headers), in a fresh profile, the page still
   plays; opened from a file, it says why it cannot start instead of showing a still heart.

Where each object is comes from the page (vz_where, engine/backend/PageQuery): the test reads
the screen through it as a tester reads it, and presses there with the browser's input.
Chromium is driven over its DevTools pipe (the page's workers run on real time, which a
virtual time budget would not wait for).

    web_test.py BUILD_FOLDER [--look SCENE SECONDS | --bench]
        VZ_DESKTOP=BINARY  the desktop game that draws the pictures to compare with (default
                           build/release/vezevizeror)
        VZ_WEB_SHOTS=DIR   keeps the screenshots there (web-NAME.png, desktop-NAME.png); with
                           --look, web-look.png: SCENE after SECONDS, and nothing else is tested
        VZ_WEB_LOG=1       prints the page's log
        --bench            the first visit's download (compressed bytes over the wire) and its
                           first frame at 20 Mbit/s with 40 ms latency, as `figure:` lines
"""
import base64
import fcntl
import http.server
import functools
import json
import math
import os
import queue
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_serve  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
WIDTH, HEIGHT = 540, 960
CLEAR = (255, 246, 236)  # what shows where the game draws nothing
TRACE = "/tmp/trace.jsonl"  # in the page's own files
SETTINGS_READ = ("(() => { try { return FS.readFile('/home/web_user/.config/VezeviZeror/"
                 "settings.json', {encoding: 'utf8'}); } catch (e) { return String(e); } })()")
TRACE_READ = (f"(() => {{ try {{ return FS.readFile('{TRACE}', {{encoding: 'utf8'}}); }}"
              " catch (e) { return ''; } })()")
WHERE = ("(() => {{ try {{ return Module.ccall('vz_where', 'string', ['string'], [{}]); }}"
         " catch (e) {{ return '{{}}'; }} }})()")
NEXT = "Settings Button/Next Button"
# Put into the page before its own scripts: what the test reads back. Links the page opens are
# recorded instead of opened, with whether the player's answer was still fresh enough for a
# browser to let a new tab open (its popup blocker asks that); the first draw into the canvas
# is the first frame; the sound library's audio node is watched for the buffers it fills.
WATCH = """
(function () {
  var seen = window.__vz = {opened: [], firstDraw: 0, audio: null, calls: 0, loud: 0,
                            frame: 0, drawnFrames: 0, counted: -1};
  (function tick() { seen.frame++; requestAnimationFrame(tick); })();
  window.open = function (url) {
    seen.opened.push(String(url) + (navigator.userActivation.isActive ? '' : ' (blocked)'));
    return null;
  };
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function () {
    var gl = getContext.apply(this, arguments);
    if (gl && gl.drawElements && !gl.__vzWatched) {
      gl.__vzWatched = true;
      ['drawElements', 'drawArrays'].forEach(function (name) {
        var draw = gl[name];
        gl[name] = function () {
          if (!seen.firstDraw) seen.firstDraw = performance.now();
          if (seen.counted !== seen.frame) { seen.counted = seen.frame; seen.drawnFrames++; }
          return draw.apply(this, arguments);
        };
      });
    }
    return gl;
  };
  var makeNode = AudioContext.prototype.createScriptProcessor;
  var handler = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  AudioContext.prototype.createScriptProcessor = function () {
    var node = makeNode.apply(this, arguments);
    seen.audio = this;
    Object.defineProperty(node, 'onaudioprocess', {
      configurable: true,
      get: function () { return handler.get.call(node); },
      set: function (fill) {
        handler.set.call(node, function (e) {
          fill.call(this, e);
          seen.calls++;
          var data = e.outputBuffer.getChannelData(0);
          for (var i = 0; i < data.length; i++) {
            if (Math.abs(data[i]) > 1e-3) { seen.loud++; break; }
          }
        });
      },
    });
    return node;
  };
})();
"""
SEEN_READ = ("JSON.stringify({opened: __vz.opened, firstDraw: __vz.firstDraw, calls: __vz.calls,"
             " drawn: __vz.drawnFrames, now: performance.now(),"
             " loud: __vz.loud, audio: __vz.audio ? __vz.audio.state : 'none'})")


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


def block_means(rows, block=12):
    """The picture as a grid of mean colours, one a block of pixels."""
    height, width = len(rows), len(rows[0])
    grid = []
    for y0 in range(0, height - block + 1, block):
        line = []
        for x0 in range(0, width - block + 1, block):
            total, n = [0, 0, 0], 0
            for y in range(y0, y0 + block, 2):
                row = rows[y]
                for x in range(x0, x0 + block, 2):
                    p = row[x]
                    total[0] += p[0]
                    total[1] += p[1]
                    total[2] += p[2]
                    n += 1
            line.append((total[0] / n, total[1] / n, total[2] / n))
        grid.append(line)
    return grid


# A block differs when no block near it (up to two blocks either way) in the other picture has
# a mean colour within BLOCK_OFF of its own in every channel: the two renderers differ in
# edges, and a sway, a balloon or the hint's hand is never at quite the same place, but
# nothing is missing or added. A picture differs when more than PICTURE_OFF of its blocks
# differ either way. The page and the desktop drawing the same moment differ in 0.3 % at most
# on a quiet machine and up to 0.7 % on a busy one (the page's moment comes late); a missing
# button of 100 px in 1.5 %, a wrong scene or a blank canvas in 45 % or more.
BLOCK_OFF, PICTURE_OFF, REACH = 32, 0.01, 2


def unmatched(a, b):
    rows, cols, off = len(a), len(a[0]), 0
    for y in range(rows):
        for x in range(cols):
            p = a[y][x]
            if not any(max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2])) <= BLOCK_OFF
                       for q in (b[v][u] for v in range(max(0, y - REACH), min(rows, y + REACH + 1))
                                 for u in range(max(0, x - REACH), min(cols, x + REACH + 1)))):
                off += 1
    return off / (rows * cols)


def picture_difference(web, desktop):
    a, b = block_means(web), block_means(desktop)
    if len(a) != len(b) or len(a[0]) != len(b[0]):
        return 1.0
    return max(unmatched(a, b), unmatched(b, a))


def outside_addresses():
    """The outside addresses the game asks (the country lookup, the connectivity probe), as
    DevTools patterns, from the game's configuration."""
    config = os.path.join(ROOT, "content", "Config", "Game.json")
    with open(config) as f:
        game = json.loads("".join(line for line in f if not line.lstrip().startswith("//")))
    return [f"https://{game['geolocationHost']}/*", game["connectivityProbe"] + "*"]


class Failed(Exception):
    """A step of a stage that did not happen: the stage stops there."""


class Page:
    """One tab of the browser: what the page logs, its downloads and its requests out, and
    the player's input."""

    def __init__(self, tools, session, base, shots):
        self.tools, self.session, self.base, self.shots = tools, session, base, shots
        self.log, self.earlier, self.requests, self.errors, self.downloads = [], [], [], [], []
        self.responses = {}  # request id: compressed bytes over the wire
        self.started = time.monotonic()
        self.loaded_at = {}  # scene name: the game clock when it loaded

    def call(self, method, params=None, timeout=30):
        return self.tools.call(method, params, session=self.session, timeout=timeout)

    def evaluate(self, expression, wait=False):
        # A page in the middle of loading may not answer: that is no answer yet, not a browser
        # that has gone.
        try:
            reply = self.call("Runtime.evaluate", {"expression": expression,
                                                   "returnByValue": True, "awaitPromise": wait},
                              timeout=10)
        except TimeoutError:
            return None
        return reply.get("result", {}).get("value")

    def seen(self):
        seen = {"opened": [], "firstDraw": 0, "calls": 0, "loud": 0, "audio": "none", "drawn": 0,
                "now": 0}
        seen.update(json.loads(self.evaluate(SEEN_READ) or "{}"))
        return seen

    def trace(self):
        return [json.loads(line) for line in (self.evaluate(TRACE_READ) or "").splitlines()]

    def where(self, path):
        try:
            return json.loads(self.evaluate(WHERE.format(json.dumps(path))) or "{}")
        except (ValueError, RuntimeError):
            return {}

    def load(self, options=(), url=None):
        """Loads the page anew: its plain address, or with these game options after '?'."""
        self.earlier += self.log
        self.log.clear()
        self.requests.clear()
        self.loaded_at.clear()
        query = "&".join(urllib.parse.quote(o, safe="") for o in options)
        self.started = time.monotonic()
        self.call("Page.navigate", {"url": url or (self.base + ("?" + query if query else ""))})

    def pump(self, until, timeout):
        """Takes the browser's events in until `until()` holds or the time is up."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if until():
                return True
            try:
                event = self.tools.events.get(timeout=0.05)
            except queue.Empty:
                continue
            if event is None:
                return False
            self.take(event)
            while True:  # everything waiting, before asking again
                try:
                    event = self.tools.events.get_nowait()
                except queue.Empty:
                    break
                if event is None:
                    return False
                self.take(event)
        return until()

    def take(self, event):
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.consoleAPICalled":
            line = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.log.append(f"{time.monotonic() - self.started:7.2f}s {line}")
            if "] error: " in line:
                self.errors.append(line)
            loaded = re.match(r'\[ *([0-9.]+)\] info: scene loaded: "(.*)"', line)
            if loaded:
                self.loaded_at[loaded.group(2)] = float(loaded.group(1))
        elif method == "Browser.downloadProgress" and params.get("state") == "completed":
            self.downloads.append(params.get("filePath", ""))
        elif method == "Runtime.exceptionThrown":
            text = "exception: " + json.dumps(params["exceptionDetails"])[:400]
            self.log.append(text)
            self.errors.append(text)
        elif method == "Network.loadingFinished":
            self.responses[params["requestId"]] = params.get("encodedDataLength", 0)
        elif method == "Fetch.requestPaused":
            # Every request out gets a server's failure: the game must take it in its stride.
            request = params["request"]
            self.requests.append(f"{request['method']} {request['url']} ({params['resourceType']})")
            self.tools.call("Fetch.fulfillRequest", {
                "requestId": params["requestId"], "responseCode": 503,
                "responseHeaders": [{"name": "Access-Control-Allow-Origin", "value": "*"}],
                "body": base64.b64encode(b"busy").decode()}, session=event.get("sessionId"))

    def wait_for(self, text, timeout):
        return self.pump(lambda: any(text in line for line in self.log), timeout)

    def wait(self, seconds):
        self.pump(lambda: False, seconds)

    def scene(self, name, timeout=30):
        if not self.pump(lambda: name in self.loaded_at, timeout):
            raise Failed(f"the scene {name!r} never loaded (last: {self.where('').get('scene')})")

    def screenshot(self, name):
        data = base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            with open(os.path.join(self.shots, f"web-{name}.png"), "wb") as f:
                f.write(data)
        return data

    def settled(self, scene, seconds):
        """Waits until `scene` has shown for `seconds` of the game's time; says how many frames
        a second the page drew meanwhile (for a look, not a test: speed is the benchmarks')."""
        self.scene(scene)
        before = self.seen()
        self.pump(lambda: self.where("").get("time", 0) >= self.loaded_at[scene] + seconds,
                  seconds + 10)
        after = self.seen()
        if after.get("now", 0) > before.get("now", 0) + 500:
            rate = 1000 * (after["drawn"] - before["drawn"]) / (after["now"] - before["now"])
            print(f"web test: {scene} drawn at {rate:.0f} frames a second")

    def reachable(self, path, timeout=15):
        """Where a finger reaches the object now, once it stands still (a button that slides
        in is pressed where it stops)."""
        last, deadline = None, time.monotonic() + timeout
        while time.monotonic() < deadline:
            w = self.where(path)
            if w.get("found") and w.get("reach"):
                point = (w["x"], w["y"])
                if last and abs(point[0] - last[0]) < 1 and abs(point[1] - last[1]) < 1:
                    return point
                last = point
            else:
                last = None
            self.wait(0.1)
        w = self.where(path)
        state = "not there" if not w.get("found") else "covered or off the page"
        raise Failed(f"{path!r} never took a finger in {w.get('scene')!r} ({state})")

    def touch(self, kind, point=None):
        points = [{"x": point[0], "y": point[1]}] if point else []
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, path):
        point = self.reachable(path)
        self.touch("touchStart", point)
        time.sleep(0.08)
        self.touch("touchEnd")
        return point

    def drag(self, points, seconds, mouse=False):
        """A finger (or the mouse's left button) down on the first point, through the others
        in `seconds`, and up on the last."""
        step = seconds / max(1, len(points) - 1)
        for i, p in enumerate(points):
            if mouse:
                kind = "mousePressed" if i == 0 else "mouseMoved"
                if i == 0:
                    self.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": p[0],
                              "y": p[1]})
                self.call("Input.dispatchMouseEvent", {"type": kind, "x": p[0], "y": p[1],
                          "button": "left", "buttons": 1, "clickCount": 1})
            else:
                self.touch("touchStart" if i == 0 else "touchMove", p)
            time.sleep(step)
        if mouse:
            self.call("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": points[-1][0],
                      "y": points[-1][1], "button": "left", "buttons": 0, "clickCount": 1})
        else:
            self.touch("touchEnd")

    def click(self, point):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": point[0], "y": point[1],
                      "button": "left", "clickCount": 1})
            time.sleep(0.05)

    def click_on(self, path):
        self.click(self.reachable(path))

    def key(self, name, code):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": name,
                      "windowsVirtualKeyCode": code})

    def first_frame(self, how):
        self.pump(lambda: self.seen().get("firstDraw", 0) > 0, 30)
        draw = self.seen().get("firstDraw", 0) / 1000
        print(f"web test: first frame {draw:.2f} s after the page was asked for ({how})")
        return draw


class Desktop:
    """The desktop build's pictures of the scenes, each started on its own with the round's
    choices (the defaults: the round chooses the second of each), taken while the page plays."""

    def __init__(self, binary, shots):
        self.binary, self.shots, self.jobs = binary, shots, {}
        self.folder = tempfile.mkdtemp(prefix="vz-desktop-")

    # The page's picture is taken a little after its moment (the browser takes its time, more so
    # on a busy machine): the desktop's at that moment and at short steps after it, the closest
    # counts. The steps are short enough that the flavour shelf's balloon, the fastest thing
    # drawn, moves less between two of them than the comparison allows.
    LATER = tuple(round(0.075 * i, 3) for i in range(13))

    def start(self, name, scene, seconds, settings=()):
        home = os.path.join(self.folder, name)
        os.makedirs(home)
        pictures = [os.path.join(home, f"shot-{i}.png") for i in range(len(self.LATER))]
        args = [self.binary, "--window", f"{WIDTH}x{HEIGHT}", "--scene", scene,
                "--quit-after", f"{seconds + self.LATER[-1] + 0.3}",
                "--settings-dir", home, "--pictures-dir", home]
        for later, picture in zip(self.LATER, pictures):
            args += ["--screenshot", f"{seconds + later:.2f}={picture}"]
        for s in settings:
            args += ["--setting", s]
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                   XDG_CACHE_HOME=os.path.join(self.folder, "cache"), XDG_CONFIG_HOME=home,
                   XDG_DATA_HOME=home)
        log = tempfile.TemporaryFile()  # a file, not a pipe: nobody reads it while it runs
        self.jobs[name] = (subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL,
                                            stderr=log), pictures, log)

    def pictures(self, name):
        proc, pictures, log = self.jobs[name]
        proc.wait(timeout=120)
        if not all(os.path.isfile(p) for p in pictures):
            log.seek(0)
            raise Failed(f"the desktop build drew no picture of {name}: "
                         f"{log.read().decode(errors='replace')[-300:]}")
        if self.shots:
            shutil.copyfile(pictures[0], os.path.join(self.shots, f"desktop-{name}.png"))
        out = []
        for picture in pictures:
            with open(picture, "rb") as f:
                out.append(f.read())
        return out

    def close(self):
        for proc, _, _ in self.jobs.values():
            if proc.poll() is None:
                proc.kill()
        shutil.rmtree(self.folder, ignore_errors=True)


# The scenes compared, each at a settled moment of its own (seconds after it loaded), with
# the stored settings the page has by then.
ACCEPTED = ["PP Accepted=1"]
COMPARED = [
    ("main-menu", "MainMenuScene", 3.0, []),  # with the privacy dialog of a first run
    ("flavours", "Flavor Selection Scene", 2.5, ACCEPTED),
    ("sticks", "Stick Selection Scene", 2.5, ACCEPTED),
    ("shapes", "Shape Selection Scene", 2.5, ACCEPTED),
    ("making", "Making Scene", 2.5, ACCEPTED),
    ("decoration", "Decoration Scene", 2.5, ACCEPTED),
    ("eating", "Eating Scene", 2.5, ACCEPTED),
]


def compare(page, desktop, name, failures):
    scene, seconds = next((s, t) for n, s, t, _ in COMPARED if n == name)
    page.settled(scene, seconds)
    web = decode_png(page.screenshot(name))
    off = min(picture_difference(web, decode_png(d)) for d in desktop.pictures(name))
    print(f"web test: {name}: {100 * off:.2f} % of the picture differs from the desktop's")
    if off > PICTURE_OFF:
        failures.append(f"{name}: the page's picture is not the desktop's ({100 * off:.2f} % "
                        f"of it differs, at most {100 * PICTURE_OFF:.1f} % may)")


def circle(centre, radius_x, radius_y, turns, steps_per_turn=16):
    return [(centre[0] + radius_x * math.cos(i * 2 * math.pi / steps_per_turn),
             centre[1] + radius_y * math.sin(i * 2 * math.pi / steps_per_turn))
            for i in range(turns * steps_per_turn + 1)]


def whole_round(page, desktop):
    """Load 1: a fresh profile, the plain address, a whole round by touch and mouse."""
    failures = []
    page.scene("MainMenuScene", 90)
    page.first_frame("a fresh profile")
    compare(page, desktop, "main-menu", failures)
    seen = page.seen()
    if seen["audio"] != "suspended" or seen["calls"]:
        failures.append(f"before any touch the sound should wait: {seen}")
    page.tap("Privacy Dialog/Panel/Accept")
    if not page.pump(lambda: not page.where("Privacy Dialog").get("found"), 5):
        raise Failed("a touch on the privacy dialog's Accept did not close it")
    if not page.pump(lambda: '"PP Accepted": 1' in str(page.evaluate(SETTINGS_READ)), 3):
        failures.append("accepting the privacy policy was not stored: "
                        f"{page.evaluate(SETTINGS_READ)!r}")
    # The music and the click play from the first touch on: buffers that are not silent.
    if not page.pump(lambda: page.seen()["loud"] >= 8, 5):
        failures.append(f"after the first touch the sound did not run: {page.seen()}")
    page.tap("Play Button")
    page.scene("LoadingScene", 10)
    for name, scene, choice in (("flavours", "Flavor Selection Scene", "Flavor 2"),
                                ("sticks", "Stick Selection Scene", "Stick 2"),
                                ("shapes", "Shape Selection Scene", "Shape 2")):
        compare(page, desktop, name, failures)
        page.tap(choice)
        page.scene("LoadingScene", 10)
        page.loaded_at.pop("LoadingScene")
    making(page, desktop, failures)
    decoration(page, desktop, failures)
    eating(page, desktop, failures)
    return failures


def making(page, desktop, failures):
    compare(page, desktop, "making", failures)
    bowl, machine = page.reachable("Bowl"), page.where("Machine Trigger")
    page.drag([bowl, ((bowl[0] + machine["x"]) / 2, (bowl[1] + machine["y"]) / 2),
               (machine["x"], machine["y"])], 1.0)
    page.tap("On Button")
    # The stick swings in once the candy has formed; each move of the finger inside the
    # machine winds on a little (some 450 moves, as many as a finger gives in 8 s).
    scale = HEIGHT / 1024
    page.wait(3)
    for attempt in range(3):
        stick = page.reachable("Candy Stick", 20)
        pan = page.where("Machine Trigger")
        page.drag([stick] + circle((pan["x"], pan["y"]), 30 * scale, 20 * scale, 8, 75), 10)
        if page.pump(lambda: page.where(NEXT).get("reach"), 4):
            break
    else:
        raise Failed("winding the candy by touch never finished it (no next button)")
    # The settings menu: music off, and the camera's photo as a download with its toast.
    page.tap("Settings Button")
    page.tap("Settings Button/Music")
    page.tap("Settings Button/Camera")
    if not page.pump(lambda: bool(page.downloads), 20):
        failures.append("the camera's photo was not offered as a download")
    else:
        with open(page.downloads[-1], "rb") as f:
            if f.read(3) != b"\xff\xd8\xff":
                failures.append("the downloaded photo is no JPEG")
    if not page.wait_for("toast: Snapshot saved to downloads!", 5):
        failures.append("the photo's toast did not say where it went")
    page.screenshot("photo")
    page.tap("Screenshot Panel/Stuff/Photo/Close")
    if not page.pump(lambda: '"Mfx": 1' in str(page.evaluate(SETTINGS_READ)), 3):
        failures.append("the settings menu's music switch did not turn music off")
    page.tap("Settings Button")  # closes the menu: the next button shows again
    page.click_on(NEXT)  # by mouse
    page.scene("LoadingScene", 10)
    page.loaded_at.pop("LoadingScene")


def decoration(page, desktop, failures):
    compare(page, desktop, "decoration", failures)
    page.tap("Categories/Stickers")
    page.tap("Sub Item Bar/Viewport/Grid/2")
    if not page.pump(lambda: page.where("2-Stickers").get("found"), 5):
        raise Failed("a touch on a sticker's thumbnail put no sticker on")
    before = page.reachable("2-Stickers")
    # The sticker dragged along by the mouse.
    page.drag([before, (before[0] + 30, before[1] + 20), (before[0] + 60, before[1] + 40)], 0.8,
              mouse=True)
    page.wait(0.5)
    after = page.where("2-Stickers")
    moved = math.hypot(after.get("x", 0) - before[0], after.get("y", 0) - before[1])
    if moved < 30:
        failures.append(f"a mouse drag of 72 px moved the sticker {moved:.0f} px")
    # Taken back with the undo thumbnail, so that the eating scene is the desktop's plain candy.
    page.tap("Sub Item Bar/Viewport/Grid/1")
    if not page.pump(lambda: not page.where("2-Stickers").get("found"), 5):
        failures.append("the undo thumbnail left the sticker on")
    page.tap(NEXT)
    page.scene("LoadingScene", 10)
    page.loaded_at.pop("LoadingScene")


def eating(page, desktop, failures):
    compare(page, desktop, "eating", failures)
    candy = page.where("Final Cotton Candy/Candy")
    if not candy.get("found"):
        raise Failed("the eating scene shows no candy")
    # Bites all over the candy, round and round, until it is eaten and the next button shows.
    offsets = [(dx * 30, dy * 30) for dy in range(-3, 4) for dx in range(-3, 4)]
    for bite in range(120):
        if page.where(NEXT).get("reach"):
            break
        dx, dy = offsets[(bite * 5) % len(offsets)]
        page.touch("touchStart", (candy["x"] + dx, candy["y"] + dy))
        time.sleep(0.05)
        page.touch("touchEnd")
        page.wait(0.15)
    page.tap(NEXT)
    # A new round starts at the flavour choice.
    page.pump(lambda: any(s in page.loaded_at for s in ("Selection Scene", "SelectionScene",
                                                        "Flavor Selection Scene")), 15) or \
        failures.append(f"the next button after eating started no new round "
                        f"({page.where('').get('scene')})")


def gate_answer(page):
    """The keys of the asking parental gate's number pad that type its right answer, read as a
    grown-up reads it (the trace records what the gate shows); None when no gate was asked."""
    asked = [e for e in page.trace() if e["kind"] == "gate" and e["outcome"] == "asked"]
    if not asked:
        return None
    a, b = (int(n) for n in asked[-1]["question"].rstrip("= ?").split("+"))
    return [f"Parental Gate/Gate/Panel/Pad/Key {d}" for d in str(a + b)]


def kept_settings_and_gate(page, desktop):
    """Load 2: the settings read back; a mouse on more games meets the parental gate."""
    page.scene("MainMenuScene", 60)
    page.first_frame("loaded again")
    failures = []
    page.wait(1.0)  # by now the privacy dialog would be up, and the music playing
    if page.where("Privacy Dialog").get("found"):
        failures.append("the privacy dialog asked again after a reload")
    if any(e.get("clip") == "Sounds/Music" for e in page.trace() if e["kind"] == "sound"):
        failures.append("music switched off started again after a reload")
    page.click_on("More Games Button")
    if not page.pump(lambda: gate_answer(page) is not None, 10):
        raise Failed("a click on more games did not ask the gate")
    page.wait(0.3)
    page.screenshot("gate")
    if page.seen()["opened"]:
        failures.append(f"a link opened before the gate was answered: {page.seen()['opened']}")
    for key in gate_answer(page):
        page.click_on(key)
    if not page.pump(lambda: bool(page.seen()["opened"]), 5):
        raise Failed("the right answer to the gate opened nothing")
    opened = page.seen()["opened"]
    asked = [e["link"] for e in page.trace() if e["kind"] == "gate"][:1]
    if opened != asked:
        failures.append(f"the gate should open the link it was asked for, once: {opened}")
    # Leaving the game: the page cannot close, so it must not stand frozen with sound playing.
    # The back key closes what stands over the menu first (the games panel the gate came
    # from), then asks whether to leave.
    for _ in range(3):
        page.key("Escape", 27)
        if page.pump(lambda: page.where("Exit Dialog/Panel/Yes").get("found"), 2):
            break
    page.click_on("Exit Dialog/Panel/Yes")
    ended = "document.getElementById('again') !== null && __vz.audio.state !== 'running'"
    if not page.pump(lambda: page.evaluate(ended), 5):
        failures.append(f"after leaving the game the page should be silent and say it ended: "
                        f"{page.seen()}")
    else:
        page.screenshot("left")
    return failures


ALBUM_KEPT = ("JSON.stringify(Object.keys(localStorage).filter(k => k.includes('/Album/card-'))"
              ".sort())")


def album_keeps_the_round(page, desktop):
    """Load 3: the round of load 1 is kept in the page's storage and shown in the album."""
    page.scene("MainMenuScene", 60)
    failures = []
    kept = json.loads(page.evaluate(ALBUM_KEPT) or "[]")
    if not any(k.endswith(".json") for k in kept) or not any(k.endswith(".jpg") for k in kept):
        failures.append(f"the decorated candy was not kept as a card in the page's storage: {kept}")
    page.click_on("Album Button")
    page.scene("Album Scene", 15)
    if not page.wait_for("album: ", 10):
        raise Failed("the album never said what it holds")
    counts = [int(line.split("album: ")[1].split()[0]) for line in page.log
              if "album: " in line and line.split("album: ")[1].split()[0].isdigit()]
    if not counts or counts[-1] < 1:
        failures.append(f"the album shows none of the rounds played: {counts}")
    elif not page.pump(lambda: page.where("Picture 1").get("found"), 10):
        failures.append("the album's first picture never showed")
    else:
        page.screenshot("album")
    return failures


def requests_fail_softly(page, desktop):
    """Load 3: requests out go through the browser; their failures are logged, play goes on."""
    page.scene("Ad Test Panel", 60)
    page.tap("Country Lookup")
    page.wait(1.0)
    page.tap("Watch Video Dialog")
    if not page.wait_for("toast: Error! Internet not Connected", 30):
        raise Failed(f"no toast after a failed connectivity check (requests out: {page.requests})")
    failures = []
    page.screenshot("ad-panel")
    if len(page.requests) != 2:
        failures.append(f"two requests should have gone out through the browser: {page.requests}")
    # The lookup's failed GET, and the connectivity probe's answer that was not its bare 204.
    for text in ("failed: HTTP status 503", "did not answer 204 with nothing"):
        if not page.wait_for(text, 1):
            failures.append(f"a failed request was not logged (no line with {text!r})")
    return failures


def offline(page, desktop):
    """Load 4: with the network cut, the kept page opens, plays, and can be installed."""
    failures = []
    errors = page.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
    if errors:
        failures.append(f"the browser would not install the page: {errors}")
    page.call("Network.emulateNetworkConditions", {"offline": True, "latency": 0,
              "downloadThroughput": -1, "uploadThroughput": -1})
    try:
        page.load()
        page.scene("MainMenuScene", 60)
        page.tap("Play Button")
        page.scene("LoadingScene", 10)
        page.scene("Flavor Selection Scene", 10)
        page.tap("Flavor 3")
        page.scene("Stick Selection Scene", 10)
        page.screenshot("offline")
    finally:
        page.call("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                  "downloadThroughput": -1, "uploadThroughput": -1})
    return failures


def updates(page, desktop):
    """Load 5: a new version of the page on the server replaces the kept one on the next visit,
    offline play included."""
    marked = "document.querySelector('meta[name=vz-version]') !== null"
    kept = "caches.keys().then(k => JSON.stringify(k))"
    page.server.folder = page.updated
    try:
        page.load()
        page.scene("MainMenuScene", 60)
        if not page.evaluate(marked):
            raise Failed("the next visit after an update showed the old page")
        if not page.pump(lambda: json.loads(page.evaluate(kept, wait=True) or "[]") ==
                         ["vezevizeror-update"], 15):
            raise Failed(f"the update's files did not replace the kept ones: "
                         f"{page.evaluate(kept, wait=True)}")
        page.call("Network.emulateNetworkConditions", {"offline": True, "latency": 0,
                  "downloadThroughput": -1, "uploadThroughput": -1})
        page.load()
        page.scene("MainMenuScene", 60)
        if not page.evaluate(marked):
            raise Failed("offline after an update, the old page was shown")
    finally:
        page.server.folder = page.folder
        page.call("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                  "downloadThroughput": -1, "uploadThroughput": -1})
    return []


class PlainHandler(http.server.SimpleHTTPRequestHandler):
    """What `python3 -m http.server` serves: the files, with no headers of the page's own."""

    def log_message(self, format, *args):
        pass


def static_host(page, desktop):
    """Load 5: a plain static server (no isolation headers) in a fresh profile plays; a file
    says why it cannot start."""
    page.scene("MainMenuScene", 90)
    page.tap("Privacy Dialog/Panel/Accept")
    page.tap("Play Button")
    page.scene("LoadingScene", 10)
    failures = []
    isolated = page.evaluate("window.crossOriginIsolated")
    if not isolated:
        failures.append("on a plain server the page played without isolation?")
    return failures


def from_file(page, desktop):
    shown = ("(() => { var c = document.getElementById('cannot'); return c && "
             "getComputedStyle(c).display !== 'none' ? document.getElementById('why')"
             ".textContent : ''; })()")
    if not page.pump(lambda: page.evaluate(shown), 10):
        raise Failed("opened from a file, the page does not say why it cannot start")
    page.screenshot("from-file")
    return []


class Browser:
    """Headless Chromium over its DevTools pipe, each profile a browser context of its own."""

    def __init__(self, profile):
        # Kept above fd 4, so that placing them at 3 and 4 in the child overwrites neither.
        ends = (*os.pipe(), *os.pipe())
        to_r, to_w, from_r, from_w = (fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10) for fd in ends)
        for fd in ends:
            os.close(fd)

        def pipes():  # Chromium reads commands on fd 3 and writes replies on fd 4
            os.dup2(to_r, 3)
            os.dup2(from_w, 4)

        # Sound may start only when the player answers, as in the browsers children use.
        args = ["chromium", "--headless=new", "--remote-debugging-pipe", "--no-first-run",
                "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--mute-audio",
                "--autoplay-policy=document-user-activation-required",
                "--allow-file-access-from-files",
                f"--window-size={WIDTH},{HEIGHT}", f"--user-data-dir={profile}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.profile = profile
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(args, preexec_fn=pipes, pass_fds=(3, 4),
                                     stdout=subprocess.DEVNULL, stderr=self.log)
        os.close(to_r)
        os.close(from_w)
        self.tools = DevTools(self.proc, to_w, from_r)
        self.tools.call("Browser.setDownloadBehavior", {"behavior": "allowAndName",
                        "downloadPath": profile + "/downloads", "eventsEnabled": True})

    def page(self, base, shots, network=None, own_profile=True):
        """A tab in a fresh profile of its own, or in the browser's own (fresh too, but not an
        incognito one: the browser installs pages only from that)."""
        where = {"url": "about:blank"}
        if own_profile:
            where["browserContextId"] = self.tools.call(
                "Target.createBrowserContext")["browserContextId"]
        target = self.tools.call("Target.createTarget", where)["targetId"]
        session = self.tools.call("Target.attachToTarget", {"targetId": target,
                                  "flatten": True})["sessionId"]
        page = Page(self.tools, session, base, shots)
        for method in ("Runtime.enable", "Page.enable", "Network.enable"):
            page.call(method)
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        page.call("Emulation.setDeviceMetricsOverride", {"width": WIDTH, "height": HEIGHT,
                  "deviceScaleFactor": 1, "mobile": True})
        page.call("Emulation.setTouchEmulationEnabled", {"enabled": True})
        if network:
            page.call("Network.setCacheDisabled", {"cacheDisabled": True})
            page.call("Network.emulateNetworkConditions", network)
        # The game's requests out, from its worker threads too, are answered here.
        page.call("Fetch.enable", {"patterns": [{"urlPattern": p} for p in outside_addresses()]})
        return page

    def close(self):
        self.proc.kill()
        self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def last_words(self):
        self.log.seek(0)
        return ["chromium: " + line for line in
                self.log.read().decode(errors="replace").splitlines()[-20:]]


def serve(folder, handler=web_serve.Handler):
    """Serves the folder (httpd.folder, which may change: the same address, a new page)."""
    class Serving(handler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=httpd.folder, **kwargs)

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Serving)
    httpd.folder = folder
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd, f"http://127.0.0.1:{httpd.server_address[1]}/"


def updated_page(folder, into):
    """A copy of the page's files as a new version of it would be: a mark in the page, a new
    service worker."""
    for name in os.listdir(folder):
        if (name.startswith(("index.", "later.", "icon", "manifest."))
                and not name.endswith((".gz", ".zst"))):
            shutil.copyfile(os.path.join(folder, name), os.path.join(into, name))
    with open(os.path.join(into, "index.html"), encoding="utf-8") as f:
        html = f.read().replace("<head>", '<head>\n<meta name="vz-version" content="update">', 1)
    with open(os.path.join(into, "index.html"), "w", encoding="utf-8") as f:
        f.write(html)
    with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
        worker = re.sub(r"var version = '[^']*';", "var version = 'update';", f.read())
    with open(os.path.join(into, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)


def bench(browser, base):
    """The first visit over a 20 Mbit/s line with 40 ms latency: its bytes and first frame."""
    network = {"offline": False, "latency": 40, "downloadThroughput": 20e6 / 8,
               "uploadThroughput": 5e6 / 8}
    page = browser.page(base, "", network)
    page.load()
    page.scene("MainMenuScene", 120)
    draw = page.first_frame("20 Mbit/s, 40 ms")
    page.wait(2)
    timings = page.evaluate("JSON.stringify(performance.getEntriesByType('resource').map("
                            "e => [e.name.split('/').pop(), Math.round(e.startTime), "
                            "Math.round(e.responseEnd), e.encodedBodySize]))")
    for name, began, ended, size in json.loads(timings or "[]"):
        if name != "index.worker.js":
            print(f"web bench: {name}: {began} to {ended} ms, {size} bytes")
    print(f"web bench: the program ran at {page.evaluate('Module.vzStartedAt'):.0f} ms")
    total = sum(page.responses.values())
    print(f"figure: web first visit download {total / 1e6:.2f} MB over the wire")
    print(f"figure: web first frame at 20 Mbit/s and 40 ms {draw:.2f} s")
    return []


def main():
    folder = sys.argv[1]
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"web test: no page in {folder}", file=sys.stderr)
        return 1
    shots = os.environ.get("VZ_WEB_SHOTS", "")
    look = sys.argv[2:5] if len(sys.argv) == 5 and sys.argv[2] == "--look" else None
    desktop_binary = os.environ.get("VZ_DESKTOP",
                                    os.path.join(ROOT, "build", "release", "vezevizeror"))
    httpd, base = serve(folder)
    plain, plain_base = serve(folder, PlainHandler)
    browser = Browser(tempfile.mkdtemp(prefix="vz-web-"))
    desktop = Desktop(desktop_binary, shots)
    failures, pages, begun = [], [], time.monotonic()
    try:
        if "--bench" in sys.argv[2:]:
            bench(browser, base)
            return 0
        if look:
            page = browser.page(base, shots)
            pages.append(page)
            page.load(["--setting", "PP Accepted=1", "--scene", look[1]])
            page.settled(look[1], float(look[2]))
            page.screenshot("look")
            print(f"web test: {look[1]} after {look[2]} s is in {shots or '(nowhere: set VZ_WEB_SHOTS)'}")
            return 0
        if not os.access(desktop_binary, os.X_OK):
            print(f"web test: no desktop build at {desktop_binary} to compare with "
                  "(VZ_DESKTOP names one)", file=sys.stderr)
            return 1
        for name, scene, seconds, settings in COMPARED:
            desktop.start(name, scene, seconds, settings)
        # Drawn before the page starts: beside it they would slow its frames and move its
        # moments.
        for proc, _, _ in desktop.jobs.values():
            proc.wait(timeout=120)
        played = browser.page(base, shots, own_profile=False)
        played.server, played.folder, played.updated = httpd, folder, tempfile.mkdtemp(
            prefix="vz-update-")
        updated_page(folder, played.updated)
        fresh = browser.page(plain_base, shots)
        pages += [played, fresh]
        stages = [(played, [], whole_round),
                  (played, ["--trace", TRACE, "--scene", "MainMenuScene"], kept_settings_and_gate),
                  (played, ["--scene", "MainMenuScene"], album_keeps_the_round),
                  (played, ["--developer", "--scene", "Ad Test Panel"], requests_fail_softly),
                  (played, None, offline),
                  (played, None, updates),
                  (fresh, [], static_host),
                  (fresh, "file://" + os.path.abspath(os.path.join(folder, "index.html")),
                   from_file)]
        for page, options, stage in stages:
            if isinstance(options, str):
                page.load(url=options)
            elif options is not None:
                page.load(options)
            try:
                problems = stage(page, desktop)
            except Failed as e:
                problems = [str(e)]
            failures += [f"{stage.__name__}: {p}" for p in problems + page.errors]
            page.errors.clear()
            if problems and not page.log:
                break  # the page does not start: the other loads would only wait
    except (OSError, TimeoutError, RuntimeError, subprocess.TimeoutExpired) as e:
        failures.append(f"the browser stopped answering: {e!r}")
        if pages:
            pages[0].log.extend(browser.last_words())
    finally:
        browser.close()
        desktop.close()
        httpd.shutdown()
        plain.shutdown()
        for page in pages:
            if hasattr(page, "updated"):
                shutil.rmtree(page.updated, ignore_errors=True)
    lines = [line for p in pages for line in p.earlier + p.log]
    if os.environ.get("VZ_WEB_LOG"):
        print("the page's log:\n  " + "\n  ".join(lines))
    if failures:
        print("web test: FAILED\n  " + "\n  ".join(failures), file=sys.stderr)
        print("the page's log:\n  " + "\n  ".join(lines[-60:]), file=sys.stderr)
        return 1
    print(f"web test: in {time.monotonic() - begun:.1f} s the page played a whole round from its "
          "plain address by touch and mouse, each scene drawn as the desktop draws it, with sound "
          "from the first touch; kept its settings across loads and the round in its album, opened a "
          "link only past the "
          "parental gate, took failed requests in its stride, played offline, and played from a "
          "plain static server")
    return 0


if __name__ == "__main__":
    sys.exit(main())
