// A rectangle collider. On a canvas picture it covers the picture's rect unless a size is given.
#pragma once

#include "engine/physics/Collider2D.h"

namespace vz {

class BoxCollider2D final : public Collider2D {
    VZ_COMPONENT(BoxCollider2D)
  public:
    // Width and height in local units; (0, 0) follows the rect transform's size (or 1 x 1 on an
    // object without one).
    glm::vec2 size{0};

    // The size in use now.
    glm::vec2 effectiveSize() const;
    void Outline(ColliderOutline& out) const override;
};

}  // namespace vz
