// ScriptedGestures: the schedule of scripted taps and drags, the screen points they aim at,
// and the command line's forms of them.
#include "engine/ui/ScriptedGestures.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace vz {
namespace {

// A point or time beyond these is a slip, never a place on screen or a moment of a run.
constexpr double kMaxCanvas = 100000;

// The limit is inclusive on both sides: 100000 and -100000 pass, 100000.5 does not. `out` may
// already hold the rejected number when this returns false.
bool ParseCoordinate(const std::string& text, double& out) {
    return ScriptedGestures::ParseDecimal(text, out) && std::abs(out) <= kMaxCanvas;
}

bool ParseSeconds(const std::string& text, double& out) {
    return ScriptedGestures::ParseDecimal(text, out) && out >= 0 &&
           out <= ScriptedGestures::kMaxSeconds;
}

bool ParseTarget(const std::string& text, PointerTarget& out, std::string& error) {
    if (!text.empty() && text[0] == '@') {
        if (text.size() < 2) {
            error = "\"@\" needs an object name";
            return false;
        }
        // Assigning the whole target clears any earlier canvas point, and the point form below
        // clears any earlier name; Resolve picks between the two by whether the name is empty.
        out = {{0, 0}, text.substr(1)};
        return true;
    }
    // Only the first comma splits, so in "1,2,3" the y text is "2,3", which ParseDecimal refuses.
    const size_t comma = text.find(',');
    double x = 0, y = 0;
    if (comma == std::string::npos || !ParseCoordinate(text.substr(0, comma), x) ||
        !ParseCoordinate(text.substr(comma + 1), y)) {
        error = "\"" + text + "\" is neither X,Y in canvas units (up to 100000 each way) nor " +
                "@ObjectName";
        return false;
    }
    out = {{float(x), float(y)}, {}};
    return true;
}

bool SplitTime(const std::string& gesture, double& at, std::string& rest, std::string& error) {
    // Splitting at the first '=' lets an object name contain one: "2=@a=b" leaves "@a=b" as the
    // rest.
    const size_t eq = gesture.find('=');
    if (eq == std::string::npos || !ParseSeconds(gesture.substr(0, eq), at)) {
        error = "\"" + gesture + "\" does not start with a time in seconds (0 to 1000000) and '='";
        return false;
    }
    rest = gesture.substr(eq + 1);
    return true;
}

}  // namespace

bool ScriptedGestures::ParseDecimal(std::string_view text, double& out) {
    // The form is checked here and only then converted: strtod alone would let a leading space,
    // a '+', hexadecimal or "inf" slip through as a number the writer did not mean (and the
    // page's standard library has no from_chars for floating point).
    size_t i = 0, digits = 0;
    // Moves `i` past a run of digits and returns how many there were, so callers can tell an empty
    // run.
    auto run = [&] {
        size_t n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++n;
        return n;
    };
    if (i < text.size() && text[i] == '-') ++i;
    digits += run();
    if (i < text.size() && text[i] == '.') ++i, digits += run();
    // Digits before and after the point count together: "5." and ".5" pass, while "", "-" and "."
    // fail here.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (run() == 0) return false;
    }
    if (i != text.size()) return false;
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so a stale ERANGE would fail a good
    // number.
    errno = 0;
    out = std::strtod(copy.c_str(), &end);
    // The end check also catches a locale whose decimal mark is not '.', where strtod would stop
    // early. "1e999" has a valid form but is refused here as out of range.
    return end == copy.c_str() + copy.size() && errno != ERANGE && std::isfinite(out);
}

void ScriptedGestures::ScheduleTap(double at, PointerTarget where) {
    Gesture g;
    g.at = at;
    g.from = std::move(where);
    gestures_.push_back(std::move(g));
}

void ScriptedGestures::ScheduleDrag(double at, PointerTarget from, PointerTarget to,
                                    double duration) {
    Gesture g;
    g.at = at;
    g.from = std::move(from);
    g.to = std::move(to);
    g.duration = duration;
    g.drag = true;
    gestures_.push_back(std::move(g));
}

// Looks the name up afresh on each call, so a target may be scheduled before its object exists.
// `screen` is left alone on failure.
bool ScriptedGestures::Resolve(const PointerTarget& target, glm::vec2& screen) const {
    const Camera& camera = world_.camera();
    if (target.objectName.empty()) {
        screen = camera.CanvasToScreen(target.canvas);
        return true;
    }
    GameObject* object = world_.Find(target.objectName);
    if (!object) return false;
    screen = ScreenCentre(*object, camera);
    return true;
}

glm::vec2 ScriptedGestures::ScreenCentre(const GameObject& object, const Camera& camera) {
    // A rect's position is its pivot, which need not be its middle, so the rect's own centre
    // replaces it where there is one.
    glm::vec3 centre = object.transform().position();
    if (const RectTransform* rect = object.rectTransform())
        centre = rect->TransformPoint(glm::vec3(rect->rect().center(), 0));
    return glm::vec2(camera.WorldToScreenPoint(centre));
}

// Each call moves a gesture on by one stage at most. A tap presses in one call and releases in the
// next; a drag presses, then moves once a call, and releases in the call of its last move.
void ScriptedGestures::Run(EventSystem& events) {
    const double now = world_.time().unscaledTime;
    // The index advances only when a gesture stays: erasing one brings the next into the same
    // slot.
    for (size_t i = 0; i < gestures_.size();) {
        Gesture& g = gestures_[i];
        bool done = false;
        if (!g.started) {
            // The small tolerance keeps rounding in the summed frame times from delaying a gesture
            // by a frame.
            if (now + 1e-6 < g.at) {
                ++i;
                continue;
            }
            // Both ends are fixed at the press; a drag does not follow an object that moves
            // afterwards.
            const bool found =
                Resolve(g.from, g.fromScreen) && (!g.drag || Resolve(g.to, g.toScreen));
            if (!found) {
                // Canvas points always resolve, so if `from` is a point or is found now, the
                // missing name is the one in `to`.
                const std::string& name =
                    !g.from.objectName.empty() && !Resolve(g.from, g.fromScreen) ? g.from.objectName
                                                                                 : g.to.objectName;
                Log::Error(Cat(g.drag ? "drag" : "tap", " at ", g.at, " s: no active object \"",
                               name, "\""));
                done = true;
            } else {
                g.started = true;
                // Counting from the actual press, not from `at`, gives a drag its full duration
                // even when its frame came late.
                g.startedAt = now;
                events.Push({PointerInput::Kind::Down, g.fromScreen});
            }
        } else if (!g.drag) {
            events.Push({PointerInput::Kind::Up, g.fromScreen});
            done = true;
        } else {
            // With a duration of 2 s, a call 0.5 s after the press gives 0.25, a quarter of the
            // way. A zero duration skips the division and ends the drag on the call after the
            // press.
            const double progress =
                g.duration > 0 ? std::min(1.0, (now - g.startedAt) / g.duration) : 1.0;
            const glm::vec2 p = g.fromScreen + (g.toScreen - g.fromScreen) * float(progress);
            events.Push({PointerInput::Kind::Move, p});
            if (progress >= 1.0 - 1e-9) {
                events.Push({PointerInput::Kind::Up, g.toScreen});
                done = true;
            }
        }
        if (done)
            gestures_.erase(gestures_.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

bool ScriptedGestures::ParseTap(const std::string& gesture, double& at, PointerTarget& where,
                                std::string& error) {
    std::string rest;
    return SplitTime(gesture, at, rest, error) && ParseTarget(rest, where, error);
}

bool ScriptedGestures::ParseDrag(const std::string& gesture, double& at, PointerTarget& from,
                                 PointerTarget& to, double& duration, std::string& error) {
    std::string rest;
    if (!SplitTime(gesture, at, rest, error)) return false;
    // Without a first colon `b` stays npos too, since npos + 1 would wrap to 0 and search from the
    // start. Exactly two colons are accepted, so a name containing one cannot be used in a drag.
    const size_t a = rest.find(':'), b = a == std::string::npos ? a : rest.find(':', a + 1);
    if (b == std::string::npos || rest.find(':', b + 1) != std::string::npos) {
        error = "a drag is S=X1,Y1:X2,Y2:DURATION or S=@From:@To:DURATION, not \"" + gesture + "\"";
        return false;
    }
    // For "0,0:@Bin:0.5", a is 3 and b is 8: the parts are "0,0", the four characters "@Bin", and
    // "0.5".
    if (!ParseTarget(rest.substr(0, a), from, error) ||
        !ParseTarget(rest.substr(a + 1, b - a - 1), to, error))
        return false;
    if (!ParseSeconds(rest.substr(b + 1), duration)) {
        error = "\"" + rest.substr(b + 1) + "\" is not a duration in seconds (0 to 1000000)";
        return false;
    }
    return true;
}

}  // namespace vz
