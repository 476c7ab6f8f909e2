// One bite taken out of a food: where it is (its own rect transform, a child of the food) and
// the shape of the gap, a round mouthful with tooth scallops. It draws nothing itself: the
// food's BittenFood draws every bite at once, above the food's pictures, as the background
// showing through the gap inside a crumbly rim.
#pragma once

#include <array>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace vz {

class BiteMark : public Component {
    VZ_COMPONENT(BiteMark)
  public:
    float radius = 60;  // local units, to the tips of the scallops
    int teeth = 9;      // scallops round the edge
    float turn = 0;     // degrees: each bite lies a little differently

    void Awake() override;

    // The gap's edge and the rim's outer edge, point for point, in local units around the
    // bite's centre (kOutline points each, counter-clockwise). Worked out once, when the bite
    // is first drawn or changed, and kept: every frame draws every bite taken so far.
    static constexpr int kOutline = 48;
    using Ring = std::array<glm::vec2, kOutline>;
    const Ring& Outline() const;
    const Ring& RimOutline() const;
    // Whether a local point falls inside the gap (the round part the teeth leave).
    bool Covers(glm::vec2 local) const;

  private:
    void Shape() const;
    // The shape as last worked out, and what it was worked out from.
    mutable Ring outline_{}, rim_{};
    mutable float shapedRadius_ = -1, shapedTurn_ = 0;
    mutable int shapedTeeth_ = 0;
};

}  // namespace vz
