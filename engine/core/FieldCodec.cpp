// Reading component fields from scene-file JSON.
#include "engine/core/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz::codec {

using nlohmann::json;

namespace {
// Turns parsed JSON into field values in two stages. Numbers, texts, colours and curves are
// checked and stored at once, and a bad value is reported through ctx.Error with the field left as
// it was. References and event bindings only have their shape checked here; the lookup is queued
// with ctx.Defer and runs in RunDeferred, so a reference may name an object that is built later.
// The queued lambdas hold the field and the context by reference, so both must stay alive at the
// same address until then.
constexpr size_t kShownChars = 60;
constexpr int kShownDepth = 8;

// How deep containers nest in `j`, counted without recursion and no further than `limit`.
int NestingDepth(const json& j, int limit) {
    int depth = 0;
    // Each entry carries the number of containers around it: a plain number gives 0, [] gives 1
    // and [[1]] gives 2.
    std::vector<std::pair<const json*, int>> stack{{&j, 0}};
    while (!stack.empty()) {
        auto [node, level] = stack.back();
        stack.pop_back();
        if (!node->is_structured()) continue;
        depth = std::max(depth, level + 1);
        // Levels grow one at a time, so the result is at most limit + 1, which is enough for the
        // caller to see that the limit was passed.
        if (depth > limit) return depth;
        for (const json& child : *node) stack.emplace_back(&child, level + 1);
    }
    return depth;
}
}  // namespace

std::string Shown(const json& j) {
    // Checked before dump, which recurses once per level and could exhaust the stack on a very
    // deep value.
    if (NestingDepth(j, kShownDepth) > kShownDepth)
        return j.is_array() ? "a deeply nested list" : "a deeply nested object";
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw while an error message is being built.
    std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
    // Cut to 57 bytes plus the three dots, so the result is never longer than kShownChars.
    if (text.size() > kShownChars) text = text.substr(0, kShownChars - 3) + "...";
    return text;
}

bool FitsFloat(const json& j) {
    if (!j.is_number()) return false;
    // Compared as a double, where 1e39 is still finite and can be seen to exceed the float maximum
    // of about 3.4e38. Non-numbers give false, so callers may use this as their type check too.
    const double v = j.get<double>();
    return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
}

bool FitsInt(const json& j) {
    // Unsigned values are compared as uint64 because those above the int64 maximum would turn
    // negative in the signed read below and could pass as small numbers.
    if (j.is_number_unsigned())
        return j.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max());
    if (!j.is_number_integer()) return false;
    const std::int64_t v = j.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

bool ReadFloat(const json& j, float& out, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number, found " + Shown(j));
        return false;
    }
    if (!FitsFloat(j)) {
        ctx.Error("the number " + Shown(j) + " is out of range");
        return false;
    }
    out = j.get<float>();
    return true;
}

bool ReadInt(const json& j, int& out, LoadContext& ctx) {
    // The JSON library stores 3.0 as a floating-point number, so it is refused here although its
    // value is whole.
    if (!j.is_number_integer()) {
        ctx.Error("expected a whole number, found " + Shown(j));
        return false;
    }
    if (!FitsInt(j)) {
        ctx.Error("the number " + Shown(j) + " is out of range");
        return false;
    }
    out = j.get<int>();
    return true;
}

bool ReadBool(const json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) {
        ctx.Error("expected true or false, found " + Shown(j));
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool ReadString(const json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.Error("expected a text, found " + Shown(j));
        return false;
    }
    out = j.get<std::string>();
    return true;
}

// `out` must have room for n floats; the vector codecs pass the address of their first member.
bool ReadFloats(const json& j, float* out, int n, LoadContext& ctx) {
    if (!j.is_array() || int(j.size()) != n) {
        ctx.Error("expected a list of " + std::to_string(n) + " numbers, found " + Shown(j));
        return false;
    }
    // All elements are checked before one is written, so a bad third number does not leave the
    // first two changed.
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Error("expected a list of " + std::to_string(n) + " numbers, found " + Shown(j));
            return false;
        }
        if (!FitsFloat(j[i])) {
            ctx.Error("the number " + Shown(j[i]) + " is out of range");
            return false;
        }
    }
    for (int i = 0; i < n; ++i) out[i] = j[i].get<float>();
    return true;
}

bool ReadColor(const json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The search starts after the '#', and with only hex digits left std::stoi below cannot
        // throw.
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                             s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shapeOk) {
            ctx.Error("a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], not \"" + s + "\"");
            return false;
        }
        // "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1 because there is no
        // fourth pair.
        auto byte = [&](int at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // A list of three keeps the alpha of 1 set here. List components are taken as written, not
        // divided by 255 as the hex form is.
        float v[4] = {1, 1, 1, 1};
        if (!ReadFloats(j, v, int(j.size()), ctx)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    ctx.Error("a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], not " + Shown(j));
    return false;
}

bool ReadCurve(const json& j, AnimationCurve& out, LoadContext& ctx) {
    // [[time, value, inTangent, outTangent], ...]; the tangents may be left out (flat).
    if (!j.is_array()) {
        ctx.Error("a curve is a list of [time, value, inTangent, outTangent] keys");
        return false;
    }
    std::vector<AnimationCurve::Key> keys;
    for (const auto& k : j) {
        float v[4] = {0, 0, 0, 0};
        // Three numbers are refused, since one tangent alone would be ambiguous. A key with a bad
        // number is reported twice, by ReadFloats and then here with the expected form.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4) ||
            !ReadFloats(k, v, int(k.size()), ctx)) {
            ctx.Error("a curve key is [time, value] or [time, value, inTangent, outTangent]");
            return false;
        }
        keys.push_back({v[0], v[1], v[2], v[3]});
    }
    // Reached only when every key was read, so one bad key keeps the field's previous curve whole.
    out = AnimationCurve(std::move(keys));
    return true;
}

void ReadObjectRef(const json& j, Ref<GameObject>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) {
        ctx.Error("expected a reference \"#id\", found " + Shown(j));
        return;
    }
    const std::string ref = j.get<std::string>();
    // `ref` is copied because the JSON may be gone when this runs. An unknown id is reported by
    // FindObject and leaves the field empty, whereas ReadTransformRef keeps the earlier value.
    ctx.Defer([&out, ref, &ctx] { out = ctx.FindObject(ref); });
}

void ReadTransformRef(const json& j, Ref<Transform>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) {
        ctx.Error("expected a reference \"#id\", found " + Shown(j));
        return;
    }
    const std::string ref = j.get<std::string>();
    ctx.Defer([&out, ref, &ctx] {
        if (GameObject* g = ctx.FindObject(ref)) out = &g->transform();
    });
}

void ReadRectRef(const json& j, Ref<RectTransform>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) {
        ctx.Error("expected a reference \"#id\", found " + Shown(j));
        return;
    }
    const std::string ref = j.get<std::string>();
    ctx.Defer([&out, ref, &ctx] {
        if (GameObject* g = ctx.FindObject(ref)) {
            // Assigned before the check, so an object without a rect transform empties the field
            // as well as giving an error.
            out = g->rectTransform();
            if (!g->rectTransform()) ctx.Error("\"" + ref + "\" has no rect transform");
        }
    });
}

void ReadComponentRef(const json& j, const char* typeName, bool (*accepts)(Component*),
                      const std::function<void(Component*)>& assign, LoadContext& ctx) {
    if (j.is_null()) {
        assign(nullptr);
        return;
    }
    if (!j.is_string()) {
        ctx.Error("expected a reference \"#id\", found " + Shown(j));
        return;
    }
    const std::string ref = j.get<std::string>();
    const std::string type = typeName;
    // The type name, `accepts` and `assign` are copied into the lambda, but `assign` itself
    // usually refers to the field, which must therefore outlive the queue.
    ctx.Defer([ref, type, accepts, assign, &ctx] {
        // "#id" of a component of the right type, or of an object carrying one.
        if (ref.size() > 1 && ref.find('/') == std::string::npos) {
            // A component id of another type is not an error yet: FindObject maps it to its
            // object, and the loop below then looks for a fitting component beside it.
            if (auto it = ctx.componentIds.find(ref.substr(1));
                it != ctx.componentIds.end() && accepts(it->second)) {
                assign(it->second);
                return;
            }
        }
        GameObject* g = ctx.FindObject(ref);
        if (!g) return;
        // With several fitting components on the object, the first in component order is taken.
        for (const auto& c : g->components()) {
            if (accepts(c.get())) {
                assign(c.get());
                return;
            }
        }
        ctx.Error("\"" + ref + "\" (\"" + g->name() + "\") has no " + type);
    });
}

std::shared_ptr<void> ReadResource(const json& j, std::type_index type, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) {
        ctx.Error("expected a resource path, found " + Shown(j));
        return nullptr;
    }
    const std::string path = j.get<std::string>();
    std::string why;
    // The reason for a failure comes back in `why` and is reported through ctx, so the message
    // carries the file and field. The result is untyped; the caller casts it back, so `type` must
    // be the type it casts to.
    auto loaded = ctx.world.resources().Load(type, path, /*quiet=*/true, &why);
    if (!loaded) ctx.Error(Resources::Failure(type, path, why));
    return loaded;
}

void ReadEvents(const json& j, EventList& out, LoadContext& ctx) {
    // [{"target": "#id", "op": "Operation", "arg": value}, ...]
    if (!j.is_array()) {
        ctx.Error("an event list is a list of {\"target\", \"op\", \"arg\"}");
        return;
    }
    // Defer records ctx.place, so the index is added before queuing and a late error can name the
    // second binding as "[1]".
    const std::string place = ctx.place;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.place = place + "[" + std::to_string(i) + "]";
        const json& b = j[i];
        if (!b.is_object() || !b.contains("target") || !b["target"].is_string() ||
            !b.contains("op") || !b["op"].is_string()) {
            ctx.Error("a binding needs \"target\" (\"#id\") and \"op\"");
            continue;
        }
        for (auto& [key, value] : b.items()) {
            // An unknown key is only reported; the binding is still queued.
            if (key != "target" && key != "op" && key != "arg")
                ctx.Error("unknown key \"" + key + "\" in a binding");
        }
        const std::string target = b["target"].get<std::string>();
        const std::string op = b["op"].get<std::string>();
        // A missing "arg" becomes null, the same as one written as null, and both mean no
        // argument.
        const json arg = b.value("arg", json());
        ctx.Defer([&out, target, op, arg, &ctx] {
            Component* receiver = nullptr;
            // The size test keeps substr(1) from throwing on an empty target.
            auto it = target.size() > 1 ? ctx.componentIds.find(target.substr(1))
                                        : ctx.componentIds.end();
            if (it != ctx.componentIds.end()) {
                receiver = it->second;
            } else if (GameObject* g = ctx.FindObject(target)) {
                for (const auto& c : g->components()) {
                    // Only the operation's name is matched here, so the first component that has
                    // it receives the call; overloads are then sought on that component alone. A
                    // target that is a component's own id skips this search.
                    if (c->Type().FindOperation(op)) {
                        receiver = c.get();
                        break;
                    }
                }
                if (!receiver) {
                    ctx.Error("no component of \"" + g->name() + "\" has the operation \"" + op +
                              "\"");
                    return;
                }
            } else {
                return;
            }
            // Of overloads, the one whose argument the binding's value can be.
            const OperationInfo* info = receiver->Type().FindOperation(op, [&arg](ArgKind k) {
                switch (k) {
                    case ArgKind::None:
                        return arg.is_null();
                    case ArgKind::Bool:
                        return arg.is_boolean();
                    case ArgKind::Int:
                        return arg.is_number_integer();
                    case ArgKind::Float:
                        return arg.is_number();
                    case ArgKind::String:
                        return arg.is_string();
                    case ArgKind::Vec3:
                        return arg.is_array();
                    case ArgKind::Object:
                        return arg.is_string() && arg.get<std::string>().rfind("#", 0) == 0;
                }
                return false;
            });
            if (!info) {
                ctx.Error(receiver->Type().name + " has no operation \"" + op + "\"");
                return;
            }
            Value value;
            bool ok = true;
            switch (info->argument) {
                case ArgKind::None:
                    ok = arg.is_null();
                    break;
                case ArgKind::Bool:
                    ok = arg.is_boolean();
                    if (ok) value = arg.get<bool>();
                    break;
                case ArgKind::Int:
                    ok = FitsInt(arg);
                    if (ok) value = arg.get<int>();
                    break;
                case ArgKind::Float:
                    ok = FitsFloat(arg);
                    if (ok) value = arg.get<float>();
                    break;
                case ArgKind::String:
                    ok = arg.is_string();
                    if (ok) value = arg.get<std::string>();
                    break;
                case ArgKind::Vec3: {
                    float v[3] = {0, 0, 0};
                    // Two numbers are enough, and z then stays 0.
                    ok = arg.is_array() && (arg.size() == 2 || arg.size() == 3) &&
                         ReadFloats(arg, v, int(arg.size()), ctx);
                    if (ok) value = glm::vec3(v[0], v[1], v[2]);
                    break;
                }
                case ArgKind::Object:
                    if (arg.is_string()) {
                        GameObject* g = ctx.FindObject(arg.get<std::string>());
                        ok = g != nullptr;
                        value = static_cast<Object*>(g);
                    } else {
                        ok = arg.is_null();
                    }
                    break;
            }
            if (!ok) {
                ctx.Error("\"" + op + "\" takes " +
                          (info->argument == ArgKind::None
                               ? std::string("no argument")
                               : std::string("a ") + ArgKindName(info->argument)) +
                          ", not " + Shown(arg));
                return;
            }
            // The queue runs in the order it was filled, so bindings are added, and later called,
            // in file order. `info` is kept as a bare pointer and must outlive the list.
            out.AddBinding({receiver, info, value});
        });
    }
    // Restored for the caller, which goes on to use the place for its own messages.
    ctx.place = place;
}

}  // namespace vz::codec
