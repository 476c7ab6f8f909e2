// How a scene file's JSON value becomes a component field. One codec per field type: numbers,
// texts, vectors, colours, curves, weak references (Ref) to objects, transforms and components
// ("#id", or "#id/child/path"), resources by path, event lists and lists of any of these.
#pragma once

#include <concepts>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"

namespace vz {

class GameObject;
class Transform;
class RectTransform;
class Component;
struct Template;

namespace codec {
// A JSON value for an error message: short, and safe for any value however deeply nested.
std::string Shown(const nlohmann::json& j);
// Whether a JSON number can be read as a float or an int without being misread: a float
// beyond float range would be read as infinity, an int beyond int range would wrap.
bool FitsFloat(const nlohmann::json& j);
bool FitsInt(const nlohmann::json& j);

// Helpers shared by the codecs (FieldCodec.cpp).
bool ReadFloat(const nlohmann::json& j, float& out, LoadContext& ctx);
bool ReadInt(const nlohmann::json& j, int& out, LoadContext& ctx);
bool ReadBool(const nlohmann::json& j, bool& out, LoadContext& ctx);
bool ReadString(const nlohmann::json& j, std::string& out, LoadContext& ctx);
bool ReadFloats(const nlohmann::json& j, float* out, int n, LoadContext& ctx);
bool ReadColor(const nlohmann::json& j, Color& out, LoadContext& ctx);
bool ReadCurve(const nlohmann::json& j, AnimationCurve& out, LoadContext& ctx);
void ReadEvents(const nlohmann::json& j, EventList& out, LoadContext& ctx);
void ReadObjectRef(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx);
void ReadTransformRef(const nlohmann::json& j, Ref<Transform>& out, LoadContext& ctx);
void ReadRectRef(const nlohmann::json& j, Ref<RectTransform>& out, LoadContext& ctx);
// Finds the component referred to; `accepts` tells whether a component is of the wanted type.
void ReadComponentRef(const nlohmann::json& j, const char* typeName, bool (*accepts)(Component*),
                      const std::function<void(Component*)>& assign, LoadContext& ctx);
// Loads a resource of the given C++ type by path; null and an error when missing.
std::shared_ptr<void> ReadResource(const nlohmann::json& j, std::type_index type, LoadContext& ctx);
}  // namespace codec

template <class F>
struct FieldCodec;

template <>
struct FieldCodec<float> {
    static void Read(const nlohmann::json& j, float& f, LoadContext& c) {
        codec::ReadFloat(j, f, c);
    }
};
template <>
struct FieldCodec<int> {
    static void Read(const nlohmann::json& j, int& f, LoadContext& c) { codec::ReadInt(j, f, c); }
};
template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& f, LoadContext& c) { codec::ReadBool(j, f, c); }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& f, LoadContext& c) {
        codec::ReadString(j, f, c);
    }
};
template <>
struct FieldCodec<double> {
    static void Read(const nlohmann::json& j, double& f, LoadContext& c) {
        float v = float(f);
        if (codec::ReadFloat(j, v, c)) f = v;
    }
};
template <>
struct FieldCodec<glm::vec2> {
    static void Read(const nlohmann::json& j, glm::vec2& f, LoadContext& c) {
        codec::ReadFloats(j, &f.x, 2, c);
    }
};
template <>
struct FieldCodec<glm::vec3> {
    static void Read(const nlohmann::json& j, glm::vec3& f, LoadContext& c) {
        codec::ReadFloats(j, &f.x, 3, c);
    }
};
template <>
struct FieldCodec<glm::vec4> {
    static void Read(const nlohmann::json& j, glm::vec4& f, LoadContext& c) {
        codec::ReadFloats(j, &f.x, 4, c);
    }
};
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& f, LoadContext& c) {
        codec::ReadColor(j, f, c);
    }
};
template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const nlohmann::json& j, AnimationCurve& f, LoadContext& c) {
        codec::ReadCurve(j, f, c);
    }
};
template <>
struct FieldCodec<EventList> {
    static void Read(const nlohmann::json& j, EventList& f, LoadContext& c) {
        codec::ReadEvents(j, f, c);
    }
};
// References are weak: a target destroyed later reads as empty.
template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(const nlohmann::json& j, Ref<GameObject>& f, LoadContext& c) {
        codec::ReadObjectRef(j, f, c);
    }
};
template <>
struct FieldCodec<Ref<Transform>> {
    static void Read(const nlohmann::json& j, Ref<Transform>& f, LoadContext& c) {
        codec::ReadTransformRef(j, f, c);
    }
};
template <>
struct FieldCodec<Ref<RectTransform>> {
    static void Read(const nlohmann::json& j, Ref<RectTransform>& f, LoadContext& c) {
        codec::ReadRectRef(j, f, c);
    }
};

// Enums are written as their number.
template <class E>
    requires std::is_enum_v<E>
struct FieldCodec<E> {
    static void Read(const nlohmann::json& j, E& f, LoadContext& c) {
        int v = int(f);
        if (codec::ReadInt(j, v, c)) f = E(v);
    }
};

// A component of a given type: "#id" of the component, or of an object carrying one.
template <std::derived_from<Component> C>
struct FieldCodec<Ref<C>> {
    static void Read(const nlohmann::json& j, Ref<C>& f, LoadContext& c) {
        codec::ReadComponentRef(
            j, C::StaticType().name.c_str(),
            [](Component* x) { return dynamic_cast<C*>(x) != nullptr; },
            [&f](Component* x) { f = dynamic_cast<C*>(x); }, c);
    }
};

// A raw pointer would dangle once its target is destroyed; scene-set references are Ref<T>.
template <class P>
struct FieldCodec<P*> {
    static_assert(!sizeof(P*), "a field that a scene file sets to an object is a Ref<T>");
};

// Resources by path ("GameImages/Loading/bar").
template <class R>
struct FieldCodec<std::shared_ptr<R>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<R>& f, LoadContext& c) {
        f = std::static_pointer_cast<R>(codec::ReadResource(j, typeid(R), c));
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static void Read(const nlohmann::json& j, std::vector<E>& f, LoadContext& c) {
        if (!j.is_array()) {
            c.Error("expected a list");
            return;
        }
        f.clear();
        f.resize(j.size());
        const std::string place = c.place;
        for (size_t i = 0; i < j.size(); ++i) {
            c.place = place + "[" + std::to_string(i) + "]";
            FieldCodec<E>::Read(j[i], f[i], c);
        }
        c.place = place;
    }
};

}  // namespace vz
