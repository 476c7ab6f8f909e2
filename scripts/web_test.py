#!/usr/bin/env python3
"""The browser test: headless Chromium plays the built page as a child and a grown-up would, in
four short loads of the page, each a few taps:

1. A fresh profile. The splash gives way to the main menu, whose art a screenshot shows, and
   its music starts. Sound waits, and nothing fails, until the player answers: then a real
   touch on play reaches the loading scene and the sound runs (the audio context running, the
   mixer's buffers not silent).
2. The making scene, by the game's own scripted taps: the settings menu's music switch goes
   off, and the camera's photo is offered as a JPEG download with a toast that says so.
3. The page loaded anew without options: the settings are read back from the browser's
   storage (the privacy answer and the music, which stays off), and with a mouse the main
   menu's more-games button asks the parental gate; nothing opens until the right answer is
   clicked, and then the store page does. Last, the back key and yes leave the game: the page
   goes silent and shows a button to play again instead of a frozen frame.
4. The ad test panel: the country lookup and the connectivity check go out through the
   browser, a failing reply comes back to each, and the game logs it and goes on.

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
# At 9:16 the canvas is 1024 units high and centred, y up: canvas units to page pixels.
SCALE = HEIGHT / 1024


def on_page(x, y):
    return (WIDTH / 2 + x * SCALE, HEIGHT / 2 - y * SCALE)


PLAY = on_page(0, -40)  # the main menu's play button
MORE_GAMES = on_page(-210, -380)  # and its more-games button
# The parental gate's number pad: its panel stands in the middle, the pad at y = -145 inside it,
# keys 1 to 9 in rows of three 144 apart and 0 under the 8.
GATE_KEYS = {d: on_page(144 * ((d - 1) % 3 - 1), -145 + 216 - 144 * ((d - 1) // 3))
             for d in range(1, 10)}
GATE_KEYS[0] = on_page(0, -145 - 216)
EXIT_YES = on_page(-130, 30 - 170)  # the exit dialog's yes, which the back key (Escape) opens
CLEAR = (255, 246, 236)  # what shows where the game draws nothing
TRACE = "/tmp/trace.jsonl"  # in the page's own files
# The making scene: the settings menu's gear, its music switch and its camera, by the game's own
# scripted taps (their places change as the menu slides out).
PHOTO_TAPS = ["--scene", "Making Scene", "--tap", "1.5=@Gear", "--tap", "2.3=@Music",
              "--tap", "3=@Camera"]
AD_PANEL_TAPS = ["--developer", "--scene", "Ad Test Panel", "--tap", "0.5=@Country Lookup",
                 "--tap", "1.5=@Watch Video Dialog"]
SETTINGS_READ = ("(() => { try { return FS.readFile('/home/web_user/.config/VezeviZeror/"
                 "settings.json', {encoding: 'utf8'}); } catch (e) { return String(e); } })()")
TRACE_READ = (f"(() => {{ try {{ return FS.readFile('{TRACE}', {{encoding: 'utf8'}}); }}"
              " catch (e) { return ''; } })()")
# Put into the page before its own scripts: what the test reads back. Links the page opens are
# recorded instead of opened, with whether the player's answer was still fresh enough for a
# browser to let a new tab open (its popup blocker asks that); the first draw into the canvas
# is the first frame; the sound library's audio node is watched for the buffers it fills.
WATCH = """
(function () {
  var seen = window.__vz = {opened: [], firstDraw: 0, audio: null, calls: 0, loud: 0};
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


def outside_addresses():
    """The outside addresses the game asks (the country lookup, the connectivity probe), as
    DevTools patterns, from the game's configuration."""
    config = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Config",
                          "Game.json")
    with open(config) as f:
        game = json.loads("".join(line for line in f if not line.lstrip().startswith("//")))
    return [f"https://{game['geolocationHost']}/*", game["connectivityProbe"] + "*"]


class Page:
    """One tab of the browser: what the page logs, its downloads and its requests out, and
    the player's input."""

    def __init__(self, tools, session, base):
        self.tools, self.session, self.base = tools, session, base
        self.log, self.earlier, self.requests, self.errors, self.downloads = [], [], [], [], []
        self.started = time.monotonic()

    def call(self, method, params=None):
        return self.tools.call(method, params, session=self.session)

    def evaluate(self, expression):
        reply = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return reply.get("result", {}).get("value")

    def seen(self):
        return json.loads(self.evaluate(SEEN_READ) or "{}")

    def trace(self):
        return [json.loads(line) for line in (self.evaluate(TRACE_READ) or "").splitlines()]

    def load(self, options):
        """Loads the page anew with these game options (its command line, after '?')."""
        self.earlier += self.log
        self.log.clear()
        self.requests.clear()
        query = "&".join(urllib.parse.quote(o, safe="") for o in options)
        self.started = time.monotonic()
        self.call("Page.navigate", {"url": self.base + ("?" + query if query else "")})

    def pump(self, until, timeout):
        """Takes the browser's events in until `until()` holds or the time is up."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if until():
                return True
            try:
                event = self.tools.events.get(timeout=0.1)
            except queue.Empty:
                continue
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
        elif method == "Browser.downloadProgress" and params.get("state") == "completed":
            self.downloads.append(params.get("filePath", ""))
        elif method == "Runtime.exceptionThrown":
            text = "exception: " + json.dumps(params["exceptionDetails"])[:400]
            self.log.append(text)
            self.errors.append(text)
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

    def screenshot(self, name, shots):
        data = base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])
        if shots:
            os.makedirs(shots, exist_ok=True)
            with open(os.path.join(shots, f"web-{name}.png"), "wb") as f:
                f.write(data)
        return data

    def tap(self, point):
        self.call("Input.dispatchTouchEvent", {"type": "touchStart",
                  "touchPoints": [{"x": point[0], "y": point[1]}]})
        time.sleep(0.1)
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def click(self, point):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": point[0], "y": point[1],
                      "button": "left", "clickCount": 1})
            time.sleep(0.05)

    def key(self, name, code):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": name,
                      "windowsVirtualKeyCode": code})

    def gate_answer(self):
        """The keys that type the right answer of the asking parental gate, read as a grown-up
        reads it (the trace records what the gate shows); None when no gate was asked."""
        asked = [e for e in self.trace() if e["kind"] == "gate" and e["outcome"] == "asked"]
        if not asked:
            return None
        a, b = (int(n) for n in asked[-1]["question"].rstrip("= ?").split("+"))
        return [GATE_KEYS[int(d)] for d in str(a + b)]

    def first_frame(self, how):
        self.pump(lambda: self.seen().get("firstDraw", 0) > 0, 10)
        draw = self.seen().get("firstDraw", 0) / 1000
        scene = next((line for line in self.log if "scene loaded:" in line), "")
        scene = float(scene.split("s", 1)[0]) if scene else 0
        print(f"web test: first frame {draw:.2f} s after the page was asked for, first scene "
              f"{scene:.2f} s ({how})")


def menu_and_sound(page, shots):
    """Load 1: splash, main menu and its music; sound waits for the first touch, on play."""
    if not page.wait_for('scene loaded: "Splash Scene"', 90):
        return ["the splash never started"]
    page.screenshot("splash", shots)
    if not page.wait_for('scene loaded: "MainMenuScene"', 60):
        return ["the splash never gave way to the main menu"]
    page.first_frame("a fresh profile")
    page.wait(2.0)  # the menu's buttons pop in
    failures = ["main menu: " + p for p in
                menu_art_problems(decode_png(page.screenshot("main-menu", shots)))]
    if not any(e.get("clip") == "Sounds/Music" for e in page.trace() if e["kind"] == "sound"):
        failures.append("the main menu did not start its music")
    seen = page.seen()
    if seen["audio"] != "suspended" or seen["calls"]:
        failures.append(f"before any tap the sound should wait: {seen}")
    page.tap(PLAY)
    if not page.wait_for('scene loaded: "LoadingScene"', 20):
        return failures + [f"a touch on play at {PLAY} did not reach the loading scene"]
    page.wait(0.5)
    page.screenshot("loading", shots)
    # The music and the click play from the tap on: a few buffers that are not silent.
    if not page.pump(lambda: page.seen()["loud"] >= 8, 5):
        failures.append(f"after the first touch the sound did not run: {page.seen()}")
    return failures


def settings_and_photo(page, shots):
    """Load 2: music off in the settings menu; the camera's photo as a download."""
    if not page.pump(lambda: bool(page.downloads), 40):
        return ["the camera's photo was not offered as a download"]
    failures = []
    with open(page.downloads[-1], "rb") as f:
        if f.read(3) != b"\xff\xd8\xff":
            failures.append("the downloaded photo is no JPEG")
    page.wait(0.3)  # the toast comes in
    page.screenshot("photo", shots)
    trace = page.trace()
    toasts = [e["text"] for e in trace if e["kind"] == "toast"]
    if toasts != ["Snapshot saved to downloads!"]:
        failures.append(f"the photo's toast should say where it went: {toasts}")
    if not any(e["kind"] == "setting" and e["key"] == "Mfx" and e["value"] == 1 for e in trace):
        failures.append("the settings menu's music switch did not turn music off")
    return failures


def kept_settings_and_gate(page, shots):
    """Load 3: the settings read back; a mouse on more games meets the parental gate."""
    if not page.wait_for('scene loaded: "MainMenuScene"', 60):
        return ["the page, loaded anew, never reached the main menu"]
    page.first_frame("loaded again")
    failures = []
    stored = str(page.evaluate(SETTINGS_READ))
    if '"PP Accepted": 1' not in stored or '"Mfx": 1' not in stored:
        failures.append(f"the settings were not kept across loads: {stored!r}")
    page.wait(1.0)  # by now the privacy dialog would be up, and the music playing
    if any(e.get("clip") == "Sounds/Music" for e in page.trace() if e["kind"] == "sound"):
        failures.append("music switched off started again after a reload")
    page.click(MORE_GAMES)
    if not page.pump(lambda: page.gate_answer() is not None, 10):
        return failures + [f"a click on more games at {MORE_GAMES} did not ask the gate"]
    page.wait(0.3)
    page.screenshot("gate", shots)
    if page.seen()["opened"]:
        failures.append(f"a link opened before the gate was answered: {page.seen()['opened']}")
    for key in page.gate_answer():
        page.click(key)
    if not page.pump(lambda: bool(page.seen()["opened"]), 5):
        return failures + ["the right answer to the gate opened nothing"]
    opened = page.seen()["opened"]
    asked = [e["link"] for e in page.trace() if e["kind"] == "gate"][:1]
    if opened != asked:
        failures.append(f"the gate should open the link it was asked for, once: {opened}")
    # Leaving the game: the page cannot close, so it must not stand frozen with sound playing.
    page.key("Escape", 27)
    if not page.wait_for("dialog: exit", 5):
        return failures + ["the back key (Escape) did not ask whether to leave"]
    page.wait(0.3)
    page.click(EXIT_YES)
    ended = "document.getElementById('again') !== null && __vz.audio.state !== 'running'"
    if not page.pump(lambda: page.evaluate(ended), 5):
        failures.append(f"after leaving the game the page should be silent and say it ended: "
                        f"{page.seen()}")
    else:
        page.screenshot("left", shots)
    return failures


def requests_fail_softly(page, shots):
    """Load 4: requests out go through the browser; their failures are logged, play goes on."""
    if not page.wait_for("toast: Error! Internet not Connected", 30):
        return [f"no toast after a failed connectivity check (requests out: {page.requests})"]
    failures = []
    page.screenshot("ad-panel", shots)
    if len(page.requests) != 2:
        failures.append(f"two requests should have gone out through the browser: {page.requests}")
    for text in ("failed: HTTP status 503", "web: cannot open a stream on "):
        if not page.wait_for(text, 1):
            failures.append(f"a failed request was not logged (no line with {text!r})")
    return failures


def main():
    folder = sys.argv[1]
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"web test: no page in {folder}", file=sys.stderr)
        return 1
    shots = os.environ.get("VZ_WEB_SHOTS", "")
    look = sys.argv[2:5] if len(sys.argv) == 5 and sys.argv[2] == "--look" else None
    httpd = web_serve.server(folder, 0)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{httpd.server_address[1]}/index.html"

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

    # Sound may start only when the player answers, as in the browsers children use.
    args = ["chromium", "--headless=new", "--remote-debugging-pipe", "--no-first-run",
            "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--mute-audio",
            "--autoplay-policy=document-user-activation-required",
            f"--window-size={WIDTH},{HEIGHT}", f"--user-data-dir={profile}", "about:blank"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    browser_log = tempfile.TemporaryFile()
    proc = subprocess.Popen(args, preexec_fn=pipes, pass_fds=(3, 4),
                            stdout=subprocess.DEVNULL, stderr=browser_log)
    os.close(to_browser_r)
    os.close(from_browser_w)
    failures, page = [], None
    begun = time.monotonic()
    try:
        tools = DevTools(proc, to_browser_w, from_browser_r)
        target = tools.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = tools.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(tools, session, base)
        for method in ("Runtime.enable", "Page.enable"):
            page.call(method)
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        page.call("Emulation.setDeviceMetricsOverride", {"width": WIDTH, "height": HEIGHT,
                  "deviceScaleFactor": 1, "mobile": True})
        page.call("Emulation.setTouchEmulationEnabled", {"enabled": True})
        tools.call("Browser.setDownloadBehavior", {"behavior": "allowAndName",
                   "downloadPath": profile + "/downloads", "eventsEnabled": True})
        # The game's requests out, from its worker threads too, are answered here.
        page.call("Fetch.enable", {"patterns": [{"urlPattern": p} for p in outside_addresses()]})
        first = ["--setting", "PP Accepted=1", "--trace", TRACE]
        if look:
            page.load(first + ["--scene", look[1]])
            if not page.wait_for(f'scene loaded: "{look[1]}"', 90):
                failures.append(f"the scene {look[1]} did not load")
            else:
                page.wait(float(look[2]))
                page.screenshot("look", shots)
        else:
            stages = [(first, menu_and_sound), (first + PHOTO_TAPS, settings_and_photo),
                      (["--trace", TRACE, "--scene", "MainMenuScene"], kept_settings_and_gate),
                      (["--trace", TRACE] + AD_PANEL_TAPS, requests_fail_softly)]
            for options, stage in stages:
                page.load(options)
                problems = stage(page, shots)
                failures += problems + [f"{stage.__name__}: {e}" for e in page.errors]
                page.errors.clear()
                if problems and not page.log:
                    break  # the page does not start: the other loads would only wait
    except (OSError, TimeoutError, RuntimeError) as e:
        failures.append(f"the browser stopped answering: {e!r}")
        browser_log.seek(0)
        if page:
            page.log.extend("chromium: " + line for line in
                            browser_log.read().decode(errors="replace").splitlines()[-20:])
    finally:
        proc.kill()
        proc.wait()
        httpd.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    lines = (page.earlier + page.log) if page else []
    if os.environ.get("VZ_WEB_LOG"):
        print("the page's log:\n  " + "\n  ".join(lines))
    if failures:
        print("web test: FAILED\n  " + "\n  ".join(failures), file=sys.stderr)
        print("the page's log:\n  " + "\n  ".join(lines[-60:]), file=sys.stderr)
        return 1
    if look:
        print(f"web test: {look[1]} after {look[2]} s is in {shots or '(nowhere: set VZ_WEB_SHOTS)'}")
        return 0
    print(f"web test: in {time.monotonic() - begun:.1f} s the page played from the splash to the "
          "loading scene by touch with sound from the first tap, offered the photo as a "
          "download, kept its settings across loads, opened a link by mouse only past the "
          "parental gate, and took failed requests in its stride")
    return 0


if __name__ == "__main__":
    sys.exit(main())
