// The type registry: one description per component type (its name, base, factory, the fields
// scene files may set and the operations callable by name). Scene loading, messages, named
// calls, event bindings and the validator all read this one description.
//
// A component declares itself with VZ_COMPONENT(Type) in its class (Component.h), which
// declares the static member Describe; VZ_REGISTER defines it once in the .cpp. As a member it
// binds private fields and operations too:
//
//     VZ_REGISTER(SplashScene, Component) {   // void SplashScene::Describe(TypeBuilder& t)
//         t.Field("logo", &SplashScene::logo);
//         t.Operation("StopAnimation", &SplashScene::StopAnimation);
//     }
//
// Component headers include only Component.h; the .cpp that registers includes this file.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Value.h"

namespace vz {

class Component;

enum class ArgKind { None, Bool, Int, Float, String, Vec3, Object };
const char* ArgKindName(ArgKind kind);
// Whether a value can be handed to an operation taking this kind of argument as it is.
bool ArgFits(ArgKind kind, const Value& value);

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

struct OperationInfo {
    std::string name;
    ArgKind argument = ArgKind::None;
    std::function<void(Component&, const Value&)> call;
    // Only for operations that take the pointer event: an event list raised by a pointer
    // callback hands them its event. Scene files bind them with no argument, and called in any
    // other way (by name, from a list raised without an event) they get an empty event.
    std::function<void(Component&, const PointerEvent&)> callWithPointer;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // null for abstract types
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view op) const;
    // Operations may be overloaded on their argument: the first of the name whose argument
    // kind `fits` accepts, else the first of the name.
    template <class Fits>
    const OperationInfo* FindOperation(std::string_view op, Fits&& fits) const {
        const OperationInfo* first = nullptr;
        for (const TypeInfo* t = this; t; t = t->base) {
            for (const auto& o : t->operations) {
                if (o.name != op) continue;
                if (fits(o.argument)) return &o;
                if (!first) first = &o;
            }
        }
        return first;
    }
    bool IsA(const TypeInfo& other) const;
};

namespace detail {
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<void> {
    static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool From(const Value& v) { return v.AsBool(); }
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int From(const Value& v) { return v.AsInt(); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float From(const Value& v) { return v.AsFloat(); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string From(const Value& v) { return v.AsString(); }
};
template <>
struct ArgTraits<glm::vec3> {
    static constexpr ArgKind kind = ArgKind::Vec3;
    static glm::vec3 From(const Value& v) { return v.AsVec3(); }
};
template <>
struct ArgTraits<Value> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Value From(const Value& v) { return v; }
};
template <class T>
struct ArgTraits<T*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static T* From(const Value& v) { return dynamic_cast<T*>(v.AsObject()); }
};
template <class A>
using Decay = std::remove_cvref_t<A>;
}  // namespace detail

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& Field(const char* name, F T::* member) {
        info_.fields.push_back(
            {name, [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                 FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
             }});
        return *this;
    }

    // A number field that content may set only from `min` to `max` (ContentLimits.h): beyond,
    // it is an error naming the field, and the field keeps its value.
    template <class F>
        requires std::is_arithmetic_v<F>
    TypeBuilder& Field(const char* name, F T::* member, double min, double max) {
        info_.fields.push_back(
            {name, [member, min, max](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                 F value = static_cast<T&>(c).*member;
                 const size_t errors = ctx.errors.size();
                 FieldCodec<F>::Read(j, value, ctx);
                 if (ctx.errors.size() != errors) return;
                 if (double(value) < min || double(value) > max) {
                     ctx.Error(codec::OutsideRange(j, min, max));
                     return;
                 }
                 static_cast<T&>(c).*member = value;
             }});
        return *this;
    }

    TypeBuilder& Operation(const char* name, void (T::*fn)()) {
        info_.operations.push_back(
            {name,
             ArgKind::None,
             [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); },
             {}});
        return *this;
    }
    TypeBuilder& Operation(const char* name, void (T::*fn)(const PointerEvent&)) {
        info_.operations.push_back(
            {name, ArgKind::None,
             [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(PointerEvent{}); },
             [fn](Component& c, const PointerEvent& e) { (static_cast<T&>(c).*fn)(e); }});
        return *this;
    }
    template <class A>
    TypeBuilder& Operation(const char* name, void (T::*fn)(A)) {
        using Arg = detail::Decay<A>;
        info_.operations.push_back({name,
                                    detail::ArgTraits<Arg>::kind,
                                    [fn](Component& c, const Value& v) {
                                        (static_cast<T&>(c).*fn)(detail::ArgTraits<Arg>::From(v));
                                    },
                                    {}});
        return *this;
    }
    // Operations whose C++ signature has more than one parameter are registered through a
    // lambda taking the one named-call argument.
    TypeBuilder& Operation(const char* name, ArgKind kind,
                           std::function<void(T&, const Value&)> fn) {
        info_.operations.push_back(
            {name, kind, [fn](Component& c, const Value& v) { fn(static_cast<T&>(c), v); }});
        return *this;
    }

  private:
    TypeInfo& info_;
};

class TypeRegistry {
  public:
    static TypeRegistry& Shared();

    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

    template <class T, class Base>
    const TypeInfo& Register(const char* name, void (*describe)(TypeBuilder<T>&)) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        if constexpr (!std::is_same_v<T, Base>) info->base = &Base::StaticType();
        if constexpr (!std::is_abstract_v<T>)
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        TypeBuilder<T> builder(*info);
        describe(builder);
        return Add(std::move(info));
    }

  private:
    const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> types_;
};

}  // namespace vz

// VZ_REGISTER_AS(T, Base, "Name"): as VZ_REGISTER, under a type name of its own, for a
// class whose C++ name differs from the name scene files give it.
#define VZ_REGISTER_AS(T, Base, Name)                                                 \
    const ::vz::TypeInfo& T::StaticType() {                                           \
        static const ::vz::TypeInfo& info =                                           \
            ::vz::TypeRegistry::Shared().Register<T, Base>(Name, &T::Describe);       \
        return info;                                                                  \
    }                                                                                 \
    [[maybe_unused]] static const ::vz::TypeInfo& vzRegistered_##T = T::StaticType(); \
    void T::Describe([[maybe_unused]] ::vz::TypeBuilder<T>& t)

#define VZ_REGISTER(T, Base) VZ_REGISTER_AS(T, Base, #T)
