// The bite's outline: a circle whose edge bulges between tooth marks, and a rim around it whose
// width wavers from point to point so the edge looks torn rather than cut.
#include "game/components/BiteMark.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <numbers>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz {

VZ_REGISTER(BiteMark, Component) {
    t.Field("radius", &BiteMark::radius);
    t.Field("teeth", &BiteMark::teeth);
    t.Field("turn", &BiteMark::turn);
}

namespace {
constexpr float kScallop = 0.08f;  // how far the edge dips between two teeth, of the radius
constexpr float kRim = 0.12f;      // the rim's mean width, of the radius

float Angle(int i, float turnDegrees) {
    return glm::radians(turnDegrees) +
           2 * std::numbers::pi_v<float> * float(i) / BiteMark::kOutline;
}
// A fixed wobble per outline point, the same every frame, so the rim does not flicker.
float Wobble(int i) {
    const float s = std::sin(float(i) * 12.9898f) * 43758.5453f;
    return s - std::floor(s);
}
}  // namespace

void BiteMark::Awake() {
    // Marks laid out in a file keep their turn; a bite made in play gets one of its own.
    if (turn == 0) turn = world().random().Range(0.0f, 360.0f);
    Shape();
}

void BiteMark::Shape() const {
    if (shapedRadius_ == radius && shapedTurn_ == turn && shapedTeeth_ == teeth) return;
    shapedRadius_ = radius;
    shapedTurn_ = turn;
    shapedTeeth_ = teeth;
    for (int i = 0; i < kOutline; ++i) {
        const float a = Angle(i, turn);
        const float dip = 1 - std::abs(std::cos(a * float(teeth) / 2));
        const float r = radius * (1 - kScallop * dip);
        outline_[i] = {r * std::cos(a), r * std::sin(a)};
        const float length = glm::length(outline_[i]);
        const float grow = length > 0 ? 1 + kRim * (0.5f + Wobble(i)) / length * radius : 1;
        rim_[i] = outline_[i] * grow;
    }
}

const BiteMark::Ring& BiteMark::Outline() const {
    Shape();
    return outline_;
}

const BiteMark::Ring& BiteMark::RimOutline() const {
    Shape();
    return rim_;
}

bool BiteMark::Covers(glm::vec2 local) const {
    return glm::length(local) <= radius * (1 - kScallop);
}

}  // namespace vz
