// Reading animation clips and evaluating their curves.
#include "engine/ui/AnimationClip.h"

#include <algorithm>

#include "engine/core/ContentLimits.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"

namespace vz {
namespace {

// Turns a JSON document into an animation clip and reads values off its curves. The loader
// registered at startup finds and parses the file, then hands the document to
// AnimationClip::Parse, which collects messages instead of stopping at the first mistake. A curve
// with a bad property or bad keys is left out, while other mistakes fall back on defaults, so a
// clip can load with errors logged. Keys are sorted by time before a curve is built, and both the
// tangents and the stepped evaluation depend on that order.
struct PropertyName {
    const char* name;
    AnimatedProperty property;
};
// Several names may lead to one property, as the three for RotationZ do.
constexpr PropertyName kProperties[] = {
    {"localPosition.x", AnimatedProperty::LocalPositionX},
    {"localPosition.y", AnimatedProperty::LocalPositionY},
    {"localPosition.z", AnimatedProperty::LocalPositionZ},
    {"anchoredPosition.x", AnimatedProperty::AnchoredPositionX},
    {"anchoredPosition.y", AnimatedProperty::AnchoredPositionY},
    {"localScale.x", AnimatedProperty::LocalScaleX},
    {"localScale.y", AnimatedProperty::LocalScaleY},
    {"localScale.z", AnimatedProperty::LocalScaleZ},
    {"localScale", AnimatedProperty::LocalScale},
    {"localEulerAngles.z", AnimatedProperty::RotationZ},
    {"rotation.z", AnimatedProperty::RotationZ},
    {"rotation", AnimatedProperty::RotationZ},
    {"color.r", AnimatedProperty::ColorR},
    {"color.g", AnimatedProperty::ColorG},
    {"color.b", AnimatedProperty::ColorB},
    {"color.a", AnimatedProperty::Alpha},
    {"alpha", AnimatedProperty::Alpha},
    {"active", AnimatedProperty::Active},
};

// Tangents that make each segment a straight line.
void MakeLinear(std::vector<AnimationCurve::Key>& keys) {
    // Expects keys in time order. Keys (0, 0) and (2, 6) get a slope of 3 on both sides of their
    // segment; two keys at the same time get 0, which avoids dividing by zero. Writing i + 1 <
    // size keeps an empty list from wrapping around.
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const float dt = keys[i + 1].time - keys[i].time;
        const float slope = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0.0f;
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
}

std::shared_ptr<AnimationClip> LoadClip(const ResourceRequest& request, std::string& error) {
    const std::string file = Resources::FindFile(request.base, {".json"});
    // A missing file returns null with the error left as it was, unlike a file that fails to
    // parse.
    if (file.empty()) return nullptr;
    const std::string shown = request.path + ".json";
    nlohmann::json doc;
    if (!SceneFile::ParseFile(file, shown, doc, error)) return nullptr;
    std::vector<std::string> errors;
    auto clip = AnimationClip::Parse(doc, shown, errors);
    // These are logged even when a clip comes back, since Parse drops only the faulty curves.
    for (const std::string& e : errors) Log::Error(e);
    if (clip)
        clip->path = request.path;
    else
        error = "not an animation clip";
    return clip;
}

// The variable exists for its initialiser, which registers the loader during static
// initialisation.
const bool kRegistered = [] {
    Resources::RegisterLoader<AnimationClip>("animation clip", LoadClip);
    return true;
}();

}  // namespace

bool AnimationClip::PropertyFromName(const std::string& name, AnimatedProperty& out) {
    // Names must match exactly, and an unknown one leaves `out` untouched.
    for (const PropertyName& p : kProperties) {
        if (name == p.name) {
            out = p.property;
            return true;
        }
    }
    return false;
}

float AnimationClip::Curve::Evaluate(float t) const {
    if (!stepped) return curve.Evaluate(t);
    const auto& keys = curve.keys();
    if (keys.empty()) return 0;
    // Holds the value of the last key at or before t. With keys (0, 1) and (1, 0), t = 0.5 gives 1
    // and t = 1 gives 0. Before the first key its value applies, and among keys at the same time
    // the last one wins.
    float v = keys.front().value;
    for (const auto& k : keys) {
        if (k.time > t) break;
        v = k.value;
    }
    return v;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(const nlohmann::json& doc,
                                                    const std::string& shownName,
                                                    std::vector<std::string>& errors) {
    // Only records the message; each caller decides whether to go on.
    auto fail = [&](const std::string& place, const std::string& message) {
        errors.push_back(shownName + ": " + (place.empty() ? "" : place + ": ") + message);
    };
    if (!doc.is_object()) {
        fail("", "an animation clip is an object with \"length\", \"loop\" and \"curves\"");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    bool hasLength = false;
    for (auto& [key, value] : doc.items()) {
        if (key == "length") {
            // A rejected length leaves hasLength false, so the clip takes its length from the keys
            // instead.
            if (codec::FitsFloat(value) && value.get<float>() >= 0) {
                clip->length = value.get<float>();
                hasLength = true;
            } else {
                fail(key, "expected a length in seconds, found " + codec::Shown(value));
            }
        } else if (key == "loop") {
            if (value.is_boolean())
                clip->loop = value.get<bool>();
            else
                fail(key, "expected true or false, found " + codec::Shown(value));
        } else if (key != "curves") {
            fail(key, "unknown key \"" + key + "\"");
        }
    }
    // A clip without curves is accepted. The value() call throws on anything but an object, which
    // the check above has ruled out.
    const nlohmann::json curves = doc.value("curves", nlohmann::json::array());
    if (!curves.is_array()) fail("curves", "expected a list of curves");
    float lastKey = 0;
    // The loop tests the type again because a wrong "curves" is reported but does not end the
    // parse.
    for (size_t i = 0; curves.is_array() && i < curves.size(); ++i) {
        const std::string place = "curves[" + std::to_string(i) + "]";
        const nlohmann::json& c = curves[i];
        if (!c.is_object()) {
            fail(place, "a curve is {\"path\", \"property\", \"keys\"}");
            continue;
        }
        Curve curve;
        // Cleared only by a bad property or bad keys. The rest of the curve is still read after
        // that, so one load reports its other mistakes too.
        bool ok = true;
        for (auto& [key, value] : c.items()) {
            if (key != "path" && key != "property" && key != "keys" && key != "interpolation") {
                fail(place, "unknown key \"" + key + "\"");
            }
        }
        if (c.contains("path")) {
            if (c["path"].is_string())
                curve.path = c["path"].get<std::string>();
            else
                fail(place + ".path", "expected a child path, found " + codec::Shown(c["path"]));
        }
        // Taken as JSON rather than as a string, because value() with a string default would throw
        // on a number or a list.
        const nlohmann::json property = c.value("property", nlohmann::json(""));
        if (!property.is_string() ||
            !PropertyFromName(property.get<std::string>(), curve.property)) {
            fail(place + ".property", "unknown property " + codec::Shown(property));
            ok = false;
        }
        const nlohmann::json given = c.value("interpolation", nlohmann::json("linear"));
        std::string interpolation = given.is_string() ? given.get<std::string>() : "";
        if (interpolation != "linear" && interpolation != "smooth" && interpolation != "constant") {
            fail(place + ".interpolation",
                 codec::Shown(given) + " is not linear, smooth or constant");
            interpolation = "linear";
        }
        // Active is stepped whatever the interpolation says, so it never takes a value between two
        // keys.
        curve.stepped = interpolation == "constant" || curve.property == AnimatedProperty::Active;
        const nlohmann::json keys = c.value("keys", nlohmann::json());
        std::vector<AnimationCurve::Key> parsed;
        bool explicitTangents = false;
        if (!keys.is_array() || keys.empty()) {
            fail(place + ".keys", "expected a list of [time, value] keys");
            ok = false;
        } else if (keys.size() > ContentLimits::kListLength) {
            fail(place + ".keys", Cat(keys.size(), " keys are more than the ",
                                      ContentLimits::kListLength, " a curve may have"));
            ok = false;
        } else {
            for (size_t k = 0; k < keys.size(); ++k) {
                const nlohmann::json& key = keys[k];
                // The size is tested before the elements, so key[0] and key[1] exist when they are
                // read below.
                const bool shape = key.is_array() && (key.size() == 2 || key.size() == 4) &&
                                   std::all_of(key.begin(), key.end(),
                                               [](const auto& x) { return codec::FitsFloat(x); });
                if (!shape) {
                    fail(place + ".keys[" + std::to_string(k) + "]",
                         "a key is [time, value] or [time, value, inTangent, outTangent]");
                    ok = false;
                    break;
                }
                AnimationCurve::Key entry{key[0].get<float>(), key[1].get<float>(), 0, 0};
                if (key.size() == 4) {
                    entry.inTangent = key[2].get<float>();
                    entry.outTangent = key[3].get<float>();
                    // One key with tangents is enough to turn MakeLinear off for the whole curve;
                    // keys of two numbers beside it then keep tangents of 0.
                    explicitTangents = true;
                }
                parsed.push_back(entry);
            }
        }
        if (!ok) continue;
        // Keys in time order; keys at the same time keep the order they were written in.
        std::stable_sort(parsed.begin(), parsed.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        // Must follow the sort, since slopes are taken between neighbours. "smooth" keys written
        // without tangents stay at 0.
        if (!explicitTangents && interpolation == "linear") MakeLinear(parsed);
        // After the sort the last key is the latest, and it has to be read before the keys are
        // moved away. The list cannot be empty here, as empty ones were refused above.
        lastKey = std::max(lastKey, parsed.back().time);
        curve.curve = AnimationCurve(std::move(parsed));
        clip->curves.push_back(std::move(curve));
    }
    // Curves ending at 1.5 and 2 give a length of 2. A written length of 0 counts as given and is
    // kept.
    if (!hasLength) clip->length = lastKey;
    return clip;
}

}  // namespace vz
