// Small value types shared by the whole engine: Color, and Value, the one argument that a
// message, an event binding or a named operation carries.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <variant>

namespace vz {

class Object;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

// None, a flag, a number, a text, a vector or an engine object.
class Value {
  public:
    using Storage = std::variant<std::monostate, bool, int, float, std::string, glm::vec3, Object*>;

    Value() = default;
    Value(bool v) : v_(v) {}                      // NOLINT: values convert implicitly, as arguments
    Value(int v) : v_(v) {}                       // NOLINT
    Value(float v) : v_(v) {}                     // NOLINT
    Value(double v) : v_(float(v)) {}             // NOLINT
    Value(const char* v) : v_(std::string(v)) {}  // NOLINT
    Value(std::string v) : v_(std::move(v)) {}    // NOLINT
    Value(glm::vec3 v) : v_(v) {}                 // NOLINT
    Value(glm::vec2 v) : v_(glm::vec3(v, 0)) {}   // NOLINT
    Value(Object* v) : v_(v) {}                   // NOLINT

    bool IsNone() const { return std::holds_alternative<std::monostate>(v_); }
    const Storage& Raw() const { return v_; }

    // Lenient conversions: numbers convert to each other and to bool; anything else gives the
    // type's empty value.
    bool AsBool() const;
    int AsInt() const;
    float AsFloat() const;
    std::string AsString() const;
    glm::vec3 AsVec3() const;
    Object* AsObject() const;

    std::string Describe() const;

  private:
    Storage v_;
};

}  // namespace vz
