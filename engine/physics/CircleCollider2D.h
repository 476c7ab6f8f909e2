// A circle collider; its radius grows with the larger of the object's x and y scales.
#pragma once

#include "engine/physics/Collider2D.h"

namespace vz {

class CircleCollider2D final : public Collider2D {
    VZ_COMPONENT(CircleCollider2D)
  public:
    float radius = 0.5f;  // in local units

    void Outline(ColliderOutline& out) const override;
};

}  // namespace vz
