// The type registry.
#include "engine/core/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace vz {

// Answers lookups on component type descriptions and keeps the table that owns them. Registration
// fills a TypeInfo and hands it to Add; afterwards Find and All give out plain pointers into the
// table. Field, operation and type checks then climb the base links from the derived type upwards.
const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Vec3:
            return "vector";
        case ArgKind::Object:
            return "object";
    }
    return "?";
}

bool ArgFits(ArgKind kind, const Value& value) {
    const auto& raw = value.Raw();
    switch (kind) {
        case ArgKind::None:
            return value.IsNone();
        case ArgKind::Bool:
            return std::holds_alternative<bool>(raw);
        case ArgKind::Int:
        // Either number kind fits the other, so an int 3 can be handed to a Float operation.
        case ArgKind::Float:
            return std::holds_alternative<int>(raw) || std::holds_alternative<float>(raw);
        case ArgKind::String:
            return std::holds_alternative<std::string>(raw);
        case ArgKind::Vec3:
            return std::holds_alternative<glm::vec3>(raw);
        case ArgKind::Object:
            // Only the held type counts here, so a null Object pointer fits too.
            return std::holds_alternative<Object*>(raw);
    }
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    // Starting at the derived type lets its field hide one of the same name in a base.
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& f : t->fields) {
            if (f.name == field) return &f;
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& o : t->operations) {
            if (o.name == op) return &o;
        }
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

TypeRegistry& TypeRegistry::Shared() {
    // Built on first use, because registrations run during static initialisation, whose order
    // across source files is not fixed.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    out.reserve(types_.size());
    for (const auto& [name, info] : types_) out.push_back(info.get());
    // Hash order is unspecified; sorting by name gives callers a repeatable list.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    VZ_ASSERT(!types_.count(info->name), "a component type is registered twice");
    // The name is copied as the key before info is moved from. Rehashing moves only the owning
    // pointers, so TypeInfo addresses, including base links, stay valid.
    auto& slot = types_[info->name];
    slot = std::move(info);
    return *slot;
}

}  // namespace vz
