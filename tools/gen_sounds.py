#!/usr/bin/env python3
"""Synthesises the game's sound effects (WAV, 16-bit mono), speaks the voice-overs with
espeak-ng and composes the looping background music (OGG through sox), into content/Sounds
(or the folder given with --out). Everything is seeded, so a run gives the same files."""

import argparse
import array
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
with open(os.path.join(TOOLS, "style.json"), encoding="utf-8") as _f:
    SOUND = json.load(_f)["sound"]

RATE = SOUND["effectRate"]
PEAK = SOUND["peak"]
FADE = SOUND["fade"]
LOUDNESS = SOUND["loudness"]
PEAK_MAX = SOUND["peakMax"]
TAU = 2 * math.pi


# ================================================================ basics


def silence(sec):
    return [0.0] * int(sec * RATE)


def mix_into(buf, sig, at=0.0, gain=1.0, wrap=False):
    """Add sig into buf starting at time at; with wrap, what runs past the end comes back in
    at the start (the way a seamless loop is built)."""
    start = int(at * RATE)
    n = len(buf)
    if wrap:
        for i, v in enumerate(sig):
            buf[(start + i) % n] += v * gain
        return buf
    end = min(n, start + len(sig))
    for i in range(start, end):
        buf[i] += sig[i - start] * gain
    return buf


def env_ad(n, attack, decay_k):
    """Attack in seconds, then an exponential decay with time constant decay_k seconds."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(0.5 - 0.5 * math.cos(math.pi * i / a))
        else:
            out.append(math.exp(-(i - a) / (decay_k * RATE)))
    return out


def env_hann(n):
    return [0.5 - 0.5 * math.cos(TAU * i / max(1, n - 1)) for i in range(n)]


def tone(freq, sec, attack=0.005, decay=0.2, partials=((1, 1.0),), sweep_to=None, vibrato=(0, 0)):
    """A sine-based tone with partials (ratio, amplitude), an optional glide to sweep_to and a
    vibrato (rate Hz, depth as a share of the pitch)."""
    n = int(sec * RATE)
    env = env_ad(n, attack, decay)
    out = [0.0] * n
    phase = [0.0] * len(partials)
    vr, vd = vibrato
    for i in range(n):
        t = i / RATE
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (i / n)
        if vd:
            f *= 1 + vd * math.sin(TAU * vr * t)
        v = 0.0
        for j, (ratio, amp) in enumerate(partials):
            phase[j] += TAU * f * ratio / RATE
            v += amp * math.sin(phase[j])
        out[i] = v * env[i]
    return out


def noise(sec, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) for _ in range(int(sec * RATE))]


def lowpass(sig, cutoff):
    a = 1 - math.exp(-TAU * cutoff / RATE)
    y, out = 0.0, []
    for v in sig:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(sig, cutoff):
    low = lowpass(sig, cutoff)
    return [v - l for v, l in zip(sig, low)]


def bandpass(sig, lo, hi):
    """Two poles on each side: noise through it sounds soft rather than hissy."""
    return lowpass(lowpass(highpass(highpass(sig, lo), lo), hi), hi)


def sweep_bandpass(sig, f0, f1, q=0.7):
    """A resonant band-pass (state-variable filter) whose centre glides from f0 to f1."""
    n = len(sig)
    low = band = 0.0
    out = []
    for i, v in enumerate(sig):
        f = f0 * (f1 / f0) ** (i / max(1, n - 1))
        k = 2 * math.sin(math.pi * min(f, RATE / 6) / RATE)
        high = v - low - q * band
        band += k * high
        low += k * band
        out.append(band)
    return out


def apply(sig, env):
    return [a * b for a, b in zip(sig, env)]


def loudness(sig):
    """The strongest 400 ms of a clip (the span over which the ear adds a sound up) as RMS in
    dB of full scale; a shorter clip counts as that span with silence after it, as it is heard.
    The content test measures every clip the same way."""
    win = int(0.4 * RATE)
    total, best = 0.0, 0.0
    for i, v in enumerate(sig):
        total += v * v
        if i >= win:
            total -= sig[i - win] * sig[i - win]
        best = max(best, total)
    return 10 * math.log10(max(best / win, 1e-20))


def level(sig, target=None):
    """Scaled to the house loudness (or `target`, in dBFS), so every clip is heard about as loud
    as the music under it; a clip too short to get there comes as close as its peak allows."""
    target = LOUDNESS if target is None else target
    m = max((abs(v) for v in sig), default=0.0)
    if m == 0:
        return sig
    gain = min(10 ** ((target - loudness(sig)) / 20), PEAK_MAX / m)
    return [v * gain for v in sig]


def finish(sig, fade_in=FADE, fade_out=0.02):
    """Fade both ends, so no clip starts or ends with a click, and level to the house loudness."""
    # a few milliseconds of silence first, so a sharp onset still starts from rest
    sig = [0.0] * int(0.003 * RATE) + list(sig)
    fi, fo = max(1, int(fade_in * RATE)), max(1, int(fade_out * RATE))
    for i in range(min(fi, len(sig))):
        sig[i] *= math.sin(0.5 * math.pi * i / fi)
    for i in range(min(fo, len(sig))):
        sig[-1 - i] *= math.sin(0.5 * math.pi * i / fo)
    sig[0] = 0.0
    sig[-1] = 0.0
    return level(sig)


def write_wav(path, sig, rate=RATE):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in sig))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


# ================================================================ effects

def bell(freq, sec=0.8, decay=0.25):
    return tone(freq, sec, 0.002, decay, partials=((1, 1.0), (2.0, 0.25), (2.76, 0.18), (5.4, 0.05)))


def fx_click():
    s = tone(900, 0.07, 0.001, 0.018, partials=((1, 1.0), (2, 0.3)), sweep_to=620)
    tick = apply(lowpass(noise(0.07, 1), 4000), env_ad(int(0.07 * RATE), 0.0005, 0.004))
    return finish(mix_into(s, tick, gain=0.25), fade_out=0.01)


def fx_itempick():
    return finish(tone(420, 0.16, 0.004, 0.06, partials=((1, 1.0), (2, 0.2)), sweep_to=940))


def fx_itemrelease():
    return finish(tone(820, 0.18, 0.004, 0.06, partials=((1, 1.0), (2, 0.2)), sweep_to=380))


def whoosh(sec, f0, f1, seed):
    n = noise(sec, seed)
    s = sweep_bandpass(n, f0, f1, q=0.9)
    return apply(s, env_hann(len(s)))


def fx_slidein():
    return finish(whoosh(0.45, 300, 2400, 11), fade_out=0.05)


def fx_slideout():
    return finish(whoosh(0.45, 2400, 300, 12), fade_out=0.05)


def fx_whoosh():
    return finish(whoosh(0.6, 500, 1800, 13), fade_out=0.05)


def fx_bounce():
    s = tone(190, 0.42, 0.003, 0.12, partials=((1, 1.0), (2, 0.15)), sweep_to=420, vibrato=(14, 0.06))
    return finish(s)


def fx_blink():
    return finish(mix_into(bell(2093, 0.25, 0.05), bell(3136, 0.25, 0.04), at=0.03, gain=0.5))


def fx_switch():
    out = silence(0.18)
    for at, f in ((0.0, 1800), (0.045, 1200)):
        click = apply(bandpass(noise(0.03, int(f)), 600, f * 2), env_ad(int(0.03 * RATE), 0.0005, 0.005))
        mix_into(out, click, at)
    mix_into(out, tone(140, 0.12, 0.002, 0.03), 0.04, 0.6)
    return finish(out)


def fx_machine():
    """A seamless hum loop: every periodic part has a whole number of cycles in the loop, and
    the whir noise is faded from its tail into its head."""
    sec = 2.0
    n = int(sec * RATE)
    base = 110.0  # 220 cycles in 2 s
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        wob = 0.5 + 0.5 * math.sin(TAU * 4 * t)  # a 4 Hz whir, 8 cycles
        out[i] = (0.5 * math.sin(TAU * base * t) + 0.25 * math.sin(TAU * 2 * base * t)
                  + 0.12 * math.sin(TAU * 3 * base * t)) * (0.75 + 0.25 * wob)
    tail = int(0.25 * RATE)
    hiss = lowpass(highpass(noise(sec + 0.25, 21), 400), 2500)
    loop = hiss[:n]
    for i in range(tail):
        w = i / tail
        loop[i] = loop[i] * w + hiss[n + i] * (1 - w)
    for i in range(n):
        out[i] += 0.35 * loop[i] * (0.7 + 0.3 * math.sin(TAU * 4 * i / RATE))
    # no fades: the ends meet. A hum goes on under the music for as long as the machine runs,
    # so it stays a little below it.
    return level(out, LOUDNESS - 3)


def fx_pour():
    sec = 2.75
    out = silence(sec)
    hiss = apply(bandpass(noise(sec, 31), 1200, 5000), env_ad(len(out), 0.25, 1.8))
    mix_into(out, hiss, 0, 0.45)
    rnd = random.Random(32)
    t = 0.05
    while t < sec - 0.1:
        dens = 1 - t / sec
        grain = apply(bandpass(noise(0.014, rnd.randint(0, 10 ** 6)), 2000, 6000), env_ad(int(0.014 * RATE), 0.0015, 0.003))
        mix_into(out, grain, t, rnd.uniform(0.2, 0.6) * (0.4 + 0.6 * dens))
        t += rnd.uniform(0.004, 0.02)
    return finish(out, fade_in=0.08, fade_out=0.4)


def fx_complete():
    out = silence(1.2)
    for i, m in enumerate((72, 76, 79, 84)):
        mix_into(out, bell(midi(m), 0.9, 0.3), i * 0.09, 1.0 - i * 0.1)
    return finish(out, fade_out=0.1)


def fx_applause():
    sec = 2.6
    out = silence(sec)
    rnd = random.Random(41)
    t = 0.0
    while t < sec - 0.05:
        shape = min(1.0, t / 0.3) * min(1.0, (sec - t) / 1.0)
        clap = apply(bandpass(noise(0.05, rnd.randint(0, 10 ** 6)), rnd.uniform(700, 1200), rnd.uniform(2500, 4000)),
                     env_ad(int(0.05 * RATE), 0.0008, rnd.uniform(0.006, 0.012)))
        mix_into(out, clap, t, rnd.uniform(0.4, 1.0) * shape)
        t += rnd.uniform(0.006, 0.03)
    # a happy little fanfare on top
    for i, m in enumerate((72, 76, 79, 84, 79, 84)):
        mix_into(out, bell(midi(m), 0.7, 0.2), 0.05 + i * 0.12, 0.35)
    return finish(out, fade_out=0.3)


def fx_camera():
    out = silence(0.35)
    for at, g in ((0.0, 1.0), (0.09, 0.7)):
        click = apply(bandpass(noise(0.04, int(at * 1000) + 51), 800, 6000), env_ad(int(0.04 * RATE), 0.0005, 0.006))
        mix_into(out, click, at, g)
    # the shutter's body, long enough to be heard beside the other sounds
    mix_into(out, apply(bandpass(noise(0.2, 52), 300, 1500), env_hann(int(0.2 * RATE))), 0.02, 0.6)
    return finish(out)


def fx_undo():
    out = silence(0.36)
    mix_into(out, tone(midi(79), 0.16, 0.003, 0.05, partials=((1, 1.0), (2, 0.2))), 0.0)
    mix_into(out, tone(midi(72), 0.2, 0.003, 0.07, partials=((1, 1.0), (2, 0.2))), 0.12)
    return finish(out)


def fx_bite():
    out = silence(0.32)
    rnd = random.Random(61)
    for k in range(3):
        at = k * 0.07
        crunch = apply(bandpass(noise(0.09, rnd.randint(0, 10 ** 6)), 500, 3500), env_ad(int(0.09 * RATE), 0.002, 0.025))
        mix_into(out, crunch, at, 1.0 - k * 0.2)
    mix_into(out, tone(160, 0.12, 0.005, 0.04, sweep_to=110), 0.0, 0.5)
    return finish(out)


def fx_pop():
    s = tone(950, 0.1, 0.001, 0.025, sweep_to=280)
    return finish(mix_into(s, apply(lowpass(noise(0.1, 71), 5000), env_ad(int(0.1 * RATE), 0.0005, 0.003)), gain=0.3))


def fx_sticker():
    out = silence(0.45)
    mix_into(out, fx_pop(), 0.0, 1.0)
    mix_into(out, bell(midi(91), 0.3, 0.06), 0.07, 0.25)
    mix_into(out, bell(midi(96), 0.3, 0.05), 0.13, 0.2)
    return finish(out)


def fx_sparkle():
    out = silence(1.0)
    rnd = random.Random(81)
    notes = [84, 86, 88, 91, 93, 96, 98, 100]
    for i in range(10):
        mix_into(out, bell(midi(rnd.choice(notes)), 0.4, 0.08), i * 0.06, 0.5 + 0.5 * rnd.random())
    return finish(out, fade_out=0.15)


def fx_wind():
    sw = whoosh(0.7, 400, 1600, 91)
    squeak = tone(700, 0.7, 0.1, 0.5, sweep_to=1100, vibrato=(9, 0.05))
    return finish(mix_into(sw, squeak, 0, 0.15), fade_out=0.1)


def fx_albumopen():
    """A book opening: a soft thump of the cover, then a rising two-note chime."""
    out = silence(0.7)
    thump = apply(lowpass(noise(0.09, 71), 700), env_ad(int(0.09 * RATE), 0.002, 0.03))
    mix_into(out, thump, 0.0, 0.9)
    mix_into(out, bell(midi(72), 0.5, 0.18), 0.08, 0.55)
    mix_into(out, bell(midi(79), 0.5, 0.2), 0.2, 0.5)
    return finish(out, fade_out=0.06)


def fx_pageturn():
    """A page turning: a short papery rustle sweeping up."""
    rustle = sweep_bandpass(noise(0.32, 72), 900, 5200, q=1.4)
    return finish(apply(rustle, env_ad(len(rustle), 0.02, 0.09)), fade_out=0.04)


EFFECTS = {
    "click": fx_click, "itempick": fx_itempick, "itemrelease": fx_itemrelease, "slidein": fx_slidein,
    "slideout": fx_slideout, "whoosh": fx_whoosh, "bounce": fx_bounce, "blink": fx_blink, "switch": fx_switch,
    "machine": fx_machine, "pour": fx_pour, "complete": fx_complete, "applause": fx_applause, "camera": fx_camera,
    "undo": fx_undo, "bite": fx_bite, "pop": fx_pop, "sticker": fx_sticker, "sparkle": fx_sparkle, "wind": fx_wind,
    "albumopen": fx_albumopen, "pageturn": fx_pageturn,
}

# ================================================================ voice-overs

PRAISES = ["Yummy!", "Great job!", "Wow! So pretty!", "You did it!", "Super!", "Hooray!", "Well done!"]


def need(tool):
    if shutil.which(tool) is None:
        sys.exit("gen_sounds: %s is missing; run tools/setup" % tool)


def voice_overs(out_dir):
    need("espeak-ng")
    need("sox")
    v = SOUND["voice"]
    folder = os.path.join(out_dir, "Voice overs")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for i, text in enumerate(PRAISES, 1):
            raw = os.path.join(tmp, "v%d.wav" % i)
            subprocess.run(["espeak-ng", "-v", v["voice"], "-p", str(v["pitch"]), "-s", str(v["speed"]),
                            "-a", str(v["amplitude"]), "-w", raw, text], check=True)
            # 44.1 kHz mono 16-bit, a little pad, gentle fades, peak at -3 dB; -R -D keep it repeatable
            subprocess.run(["sox", "-R", "-D", raw, "-r", str(RATE), "-c", "1", "-b", "16",
                            os.path.join(folder, "%d.wav" % i), "silence", "1", "0.01", "0.1%", "reverse",
                            "silence", "1", "0.01", "0.1%", "fade", "q", "0.04", "reverse", "norm", "-3",
                            "fade", "q", "0.01", "pad", "0.03", "0.08"], check=True)
            level_wav(os.path.join(folder, "%d.wav" % i))


def read_wav(path):
    with wave.open(path, "rb") as w:
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return [v / 32767 for v in data]


def level_wav(path):
    """A 16-bit mono WAV made by another program, levelled to the house loudness in place."""
    write_wav(path, level(read_wav(path)))


# ================================================================ music

def music(out_dir):
    """A cheerful loop in C major: bass, plucked chords, a music-box tune and a soft shaker.
    Notes that ring past the end are folded into the start, so the loop has no seam."""
    need("sox")
    bpm = SOUND["musicTempo"]
    bars = SOUND["musicBars"]
    beat = 60.0 / bpm
    total = bars * 4 * beat
    buf = [0.0] * int(total * RATE)
    chords = {
        "C": (48, [60, 64, 67]), "Am": (45, [57, 60, 64]), "F": (41, [57, 60, 65]), "G": (43, [59, 62, 67]),
        "Dm": (50, [57, 62, 65]), "Em": (52, [59, 64, 67]),
    }
    verse = ["C", "Am", "F", "G", "C", "Am", "Dm", "G"]
    bridge = ["F", "G", "Em", "Am", "F", "G", "C", "G"]
    form = verse + verse + bridge + verse
    # the tune, one list of (beat offset, midi note, beats) per bar, by section
    tune_a = [
        [(0, 76, 1), (1, 79, 1), (2, 76, 0.5), (2.5, 74, 0.5), (3, 72, 1)],
        [(0, 72, 1), (1, 76, 1), (2, 72, 1), (3, 69, 1)],
        [(0, 69, 0.5), (0.5, 72, 0.5), (1, 77, 1), (2, 76, 1), (3, 74, 1)],
        [(0, 74, 1.5), (1.5, 71, 0.5), (2, 74, 1), (3, 79, 1)],
        [(0, 79, 1), (1, 76, 0.5), (1.5, 79, 0.5), (2, 84, 1), (3, 79, 1)],
        [(0, 76, 1), (1, 72, 1), (2, 76, 0.5), (2.5, 77, 0.5), (3, 76, 1)],
        [(0, 74, 1), (1, 77, 1), (2, 81, 1), (3, 77, 1)],
        [(0, 79, 1.5), (1.5, 77, 0.5), (2, 74, 1), (3, 71, 1)],
    ]
    tune_b = [
        [(0, 81, 1), (1, 77, 1), (2, 72, 1), (3, 77, 1)],
        [(0, 79, 1), (1, 74, 1), (2, 71, 1), (3, 74, 1)],
        [(0, 76, 1), (1, 79, 1), (2, 83, 1), (3, 79, 1)],
        [(0, 81, 2), (2, 76, 1), (3, 72, 1)],
        [(0, 77, 0.5), (0.5, 79, 0.5), (1, 81, 1), (2, 84, 1), (3, 81, 1)],
        [(0, 79, 1), (1, 83, 1), (2, 86, 1), (3, 83, 1)],
        [(0, 84, 2), (2, 79, 1), (3, 76, 1)],
        [(0, 74, 1), (1, 71, 1), (2, 74, 1), (3, 67, 1)],
    ]
    cache = {}

    def note(kind, m, beats):
        key = (kind, m, beats)
        if key not in cache:
            sec = beats * beat
            if kind == "bell":
                cache[key] = tone(midi(m), sec + 0.9, 0.004, 0.35 + 0.2 * beats,
                                  partials=((1, 1.0), (2, 0.18), (3, 0.06), (4.2, 0.03)))
            elif kind == "pluck":
                cache[key] = tone(midi(m), 0.5, 0.006, 0.12, partials=((1, 1.0), (2, 0.3), (3, 0.1)))
            elif kind == "bass":
                cache[key] = tone(midi(m), sec + 0.2, 0.01, 0.28, partials=((1, 1.0), (2, 0.35), (3, 0.1)))
        return cache[key]

    rnd = random.Random(101)
    shakers = [apply(highpass(noise(0.06, 200 + k), 5000), env_ad(int(0.06 * RATE), 0.002, 0.012)) for k in range(4)]
    kick = tone(110, 0.2, 0.002, 0.05, sweep_to=45)
    for b, name in enumerate(form):
        t0 = b * 4 * beat
        root, triad = chords[name]
        section = b // 8
        # bass: root on 1, fifth on 3
        mix_into(buf, note("bass", root, 1.5), t0, 0.55, wrap=True)
        mix_into(buf, note("bass", root + 7, 1.5), t0 + 2 * beat, 0.45, wrap=True)
        # plucked chord arpeggio in eighths
        pattern = [0, 1, 2, 1, 0, 1, 2, 1] if section != 2 else [0, 2, 1, 2, 0, 2, 1, 2]
        for k, idx in enumerate(pattern):
            m = triad[idx] + (12 if (section == 3 and k % 4 == 2) else 0)
            mix_into(buf, note("pluck", m, 0.5), t0 + k * beat / 2, 0.22 + (0.05 if k % 2 == 0 else 0), wrap=True)
        # tune
        bar_tune = (tune_b if section == 2 else tune_a)[b % 8]
        for off, m, beats in bar_tune:
            mix_into(buf, note("bell", m, beats), t0 + off * beat, 0.5, wrap=True)
            if section == 1 and beats >= 1:  # the second verse doubles the tune an octave up
                mix_into(buf, note("bell", m + 12, beats), t0 + off * beat + 0.01, 0.12, wrap=True)
        # a soft shaker in eighths, louder off the beat, and a light kick on 1 and 3
        for k in range(8):
            g = 0.10 if k % 2 else 0.05
            mix_into(buf, shakers[rnd.randrange(4)], t0 + k * beat / 2, g, wrap=True)
        for k in (0, 2):
            mix_into(buf, kick, t0 + k * beat, 0.35, wrap=True)
    m = max(abs(v) for v in buf)
    buf = [v * PEAK / m for v in buf]
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "music.wav")
        write_wav(wav, buf)
        target = os.path.join(out_dir, "Music.ogg")
        subprocess.run(["sox", "-R", "-D", wav, "-C", "3", target], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(ROOT, "content", "Sounds"), help="Sounds folder to write into")
    ap.add_argument("--only", default=None, help="effects, voice, music or one effect name")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    only = args.only
    for name, fn in EFFECTS.items():
        if only in (None, "effects", name):
            write_wav(os.path.join(args.out, name + ".wav"), fn())
    if only in (None, "voice"):
        voice_overs(args.out)
    if only in (None, "music"):
        music(args.out)
    print("gen_sounds: wrote sounds into %s" % args.out)


if __name__ == "__main__":
    main()
