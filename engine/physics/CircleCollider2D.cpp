// The circle collider's outline.
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/TypeRegistry.h"

namespace vz {

// Describes a circle to the physics in local units; the object's scale is applied later, in
// PhysicsScene::OutlineInFrame.
VZ_REGISTER(CircleCollider2D, Collider2D) {
    t.Field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::Outline(ColliderOutline& out) const {
    out.kind = ColliderOutline::Kind::Circle;
    out.center = offset;
    out.radius = radius;
}

}  // namespace vz
