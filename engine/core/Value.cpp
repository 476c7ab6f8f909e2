// Value conversions.
#include "engine/core/Value.h"

#include "engine/core/Log.h"

namespace vz {

// Converts the one value held to the type a caller asks for. Each conversion tests the stored
// alternatives in turn and falls back to an empty result instead of failing, so the text "true"
// gives false as a bool and 0 as an int. Describe turns the value into readable text.
bool Value::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    if (auto* i = std::get_if<int>(&v_)) return *i != 0;
    if (auto* f = std::get_if<float>(&v_)) return *f != 0.0f;
    if (auto* o = std::get_if<Object*>(&v_)) return *o != nullptr;
    return false;
}

int Value::AsInt() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&v_)) return int(*f);
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    return 0;
}

float Value::AsFloat() const {
    if (auto* f = std::get_if<float>(&v_)) return *f;
    if (auto* i = std::get_if<int>(&v_)) return float(*i);
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1.0f : 0.0f;
    return 0.0f;
}

std::string Value::AsString() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return {};
}

glm::vec3 Value::AsVec3() const {
    if (auto* v = std::get_if<glm::vec3>(&v_)) return *v;
    return {};
}

Object* Value::AsObject() const {
    if (auto* o = std::get_if<Object*>(&v_)) return *o;
    return nullptr;
}

// std::visit needs an overload here for each alternative in Storage. Text is quoted, so the text
// "1" reads differently from the number 1.
std::string Value::Describe() const {
    struct {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return Cat(f); }
        std::string operator()(const std::string& s) const { return '"' + s + '"'; }
        std::string operator()(glm::vec3 v) const {
            return Cat('(', v.x, ", ", v.y, ", ", v.z, ')');
        }
        std::string operator()(Object* o) const { return o ? "object" : "null"; }
    } visit;
    return std::visit(visit, v_);
}

}  // namespace vz
