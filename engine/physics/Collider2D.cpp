// Colliders join their world's physics while enabled on an active object.
#include "engine/physics/Collider2D.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace vz {

VZ_REGISTER(Collider2D, Component) {
    t.Field("isTrigger", &Collider2D::isTrigger);
    t.Field("offset", &Collider2D::offset);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // A disabled collider has no scene_, so the world is asked instead, with Find, because a mere
    // question should not start the physics.
    physics_internal::PhysicsScene* scene =
        scene_ ? scene_ : world().context().Find<physics_internal::PhysicsScene>();
    if (!scene) return nullptr;
    physics_internal::BodyRecord* body = scene->FindBody(gameObject());
    return body ? body->component : nullptr;
}

void Collider2D::OnEnable() {
    // Get makes the PhysicsScene on first use, which also hooks its fixed steps into the frame.
    world().context().Get<physics_internal::PhysicsScene>().AddCollider(*this);
}

void Collider2D::OnDisable() {
    // Already null when DropDying took the collider out earlier in the frame.
    if (scene_) scene_->RemoveCollider(*this);
}

}  // namespace vz
