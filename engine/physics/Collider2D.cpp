// Colliders join their world's physics while enabled on an active object.
#include "engine/physics/Collider2D.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsScene.h"

namespace vz {

VZ_REGISTER(Collider2D, Component) {
    t.Field("isTrigger", &Collider2D::isTrigger);
    t.Field("offset", &Collider2D::offset);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    physics_internal::PhysicsScene* scene =
        scene_ ? scene_ : physics_internal::PhysicsScene::Find(world());
    if (!scene) return nullptr;
    physics_internal::BodyRecord* body = scene->FindBody(gameObject());
    return body ? body->component : nullptr;
}

void Collider2D::OnEnable() {
    physics_internal::PhysicsScene::For(world()).AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (scene_) scene_->RemoveCollider(*this);
}

}  // namespace vz
