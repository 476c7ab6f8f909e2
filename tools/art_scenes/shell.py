"""The buttons every scene shares (the settings menu's, the switches, next and back, the dialog
answers), the settings button, the full-screen covers, the toast and the tutorial hand."""

import icons
from art_common import H, W, add, picture, round_button
from svglib import OUT, OWS, UI, C, P, Svg, dark, inset, rrect_d


BUTTONS = {
    # name: (icon, colour, size)
    "Home": ("home", UI["orange"], 100),
    "Restart": ("restart", UI["teal"], 100),
    "Camera": ("camera", UI["purple"], 100),
    "Rate": ("star", UI["yellow"], 100),
    "Like": ("like", UI["blue"], 100),
    "Music On": ("music", UI["pink"], 100),
    "Music Off": ("music_off", UI["grey"], 100),
    "Sound On": ("sound", UI["green"], 100),
    "Sound Off": ("sound_off", UI["grey"], 100),
    "More Games": ("grid", UI["blue"], 120),
    "Next": ("next", UI["green"], 132),
    "Back": ("back", UI["orange"], 132),
    "Close": ("cross", UI["red"], 100),
    "Yes": ("check", UI["green"], 150),
    "No": ("cross", UI["red"], 150),
    "Policy": ("document", UI["blue"], 110),
    "Accept": ("check", UI["green"], 150),
    # the parental gate's keys: a plain face for a digit drawn over it
    "Number": (None, UI["blue"], 130),
}


def _button(icon, color, size):
    return lambda: round_button(size, color, icon)


for _name, (_icon, _col, _size) in BUTTONS.items():
    add("GameImages/Buttons/" + _name, _button(_icon, _col, _size))


def _settings(color, pressed=False):
    def draw():
        s = Svg(110, 110)
        if pressed:
            s.blob(C(55, 57, 47), dark(color, 0.12), glint=False)
        else:
            s.blob(C(55, 55, 48), color)
        icons.draw(s, "gear", 20, 21 if not pressed else 23, 70, "#ffffff", color)
        return s
    return draw


add("GameImages/Settings/Normal", _settings(UI["purple"]))
add("GameImages/Settings/Pressed", _settings(UI["purple"], pressed=True))
add("GameImages/Settings/Disabled", _settings(UI["grey"]))


@picture("GameImages/Common/Black")
def _black():
    s = Svg(W, H)
    s.path(P("M 0 0 H", W, "V", H, "H 0 Z"), fill="#000000")
    return s


@picture("GameImages/Common/Dim")
def _dim():
    s = Svg(W, H)
    s.path(P("M 0 0 H", W, "V", H, "H 0 Z"), fill="#2a1630", opacity=0.55)
    return s


@picture("GameImages/Common/Toast")
def _toast():
    s = Svg(560, 96)
    s.path(rrect_d(4, 4, 552, 88, 44), fill=UI["toast"], opacity=0.88)
    s.path(rrect_d(4, 4, 552, 88, 44), stroke="#ffffff", sw=4, opacity=0.5)
    return s


@picture("GameImages/Help/Hand")
def _hand():
    """A pointing hand; its fingertip is at about (143, 24) of the 180 x 200 picture, pointing up-right."""
    s = Svg(180, 200)
    skin, cuff = "#ffe0c4", UI["blue"]
    s.group("rotate(35 90 100)")
    finger = rrect_d(72, 4, 36, 104, 18)
    palm = P("M", 46, 78, "C", 46, 66, 64, 62, 72, 70, "L", 108, 70, "C", 120, 66, 136, 70, 136, 86,
             "C", 150, 86, 152, 100, 148, 112, "C", 150, 136, 136, 160, 110, 166, "L", 76, 166,
             "C", 56, 160, 44, 140, 44, 120, "Z")
    cuffd = rrect_d(64, 158, 64, 36, 12)
    for d in (finger, palm, cuffd):
        s.path(d, fill=OUT, stroke=OUT, sw=OWS * 2)
    s.path(palm, fill=dark(skin, 0.12))
    s.path(palm, fill=skin, transform=inset((44, 62, 108, 104), 0.05))
    s.path(finger, fill=skin)
    s.path(cuffd, fill=cuff)
    for x in (96, 116, 134):
        s.path(P("M", x, 90, "Q", x + 2, 104, x - 2, 116), stroke=dark(skin, 0.35), sw=3, cap="round")
    s.path(rrect_d(80, 10, 12, 40, 6), fill="#ffffff", opacity=0.6)
    s.path(P("M", 74, 30, "H", 106), stroke=dark(skin, 0.2), sw=3, cap="round", opacity=0.6)
    s.end()
    return s
