// The common base of the 2D colliders: a trigger flag and an offset, the body it belongs to, and
// the outline it gives the physics world. A collider without a body takes part as a static one.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace vz {

class Rigidbody2D;
namespace physics_internal {
class PhysicsScene;
struct ColliderRecord;
}  // namespace physics_internal

// What a collider covers, in its object's local units (before the object's world transform).
struct ColliderOutline {
    enum class Kind { None, Polygon, Circle, Edges };
    Kind kind = Kind::None;
    std::vector<glm::vec2> points;  // Polygon: the corners; Edges: the chain of points
    glm::vec2 center{0};            // Circle
    float radius = 0;               // Circle
};

class Collider2D : public Component {
    VZ_COMPONENT(Collider2D)
  public:
    // A trigger reports contacts and does not push; a solid collider pushes dynamic bodies.
    bool isTrigger = false;
    glm::vec2 offset{0};  // in the object's local units

    // The body the collider moves with: one on its object or the nearest ancestor; null when
    // it has none.
    Rigidbody2D* attachedRigidbody() const;

    // The outline in local units, offset included; empty (Kind::None) when there is nothing to
    // collide with.
    virtual void Outline(ColliderOutline& out) const = 0;

    void OnEnable() final;
    void OnDisable() final;

  private:
    friend class physics_internal::PhysicsScene;
    physics_internal::PhysicsScene* scene_ = nullptr;
    physics_internal::ColliderRecord* record_ = nullptr;
};

}  // namespace vz
