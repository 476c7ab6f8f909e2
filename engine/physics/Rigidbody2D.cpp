// Bodies join their world's physics while enabled on an active object; a second body on one
// object is refused.
#include "engine/physics/Rigidbody2D.h"

#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace vz {

VZ_REGISTER(Rigidbody2D, Component) {
    t.Field("bodyType", &Rigidbody2D::bodyType);
    t.Field("mass", &Rigidbody2D::mass);
    t.Field("gravityScale", &Rigidbody2D::gravityScale);
    t.Field("linearDrag", &Rigidbody2D::linearDrag);
    t.Field("angularDrag", &Rigidbody2D::angularDrag);
    t.Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

// Awake comes before OnEnable, so refused_ is settled by the time the body would join the physics.
void Rigidbody2D::Awake() {
    // The first live body of the object is its body; any later one is refused.
    for (const auto& c : gameObject().components()) {
        auto* body = dynamic_cast<Rigidbody2D*>(c.get());
        // A body on its way out does not count, so a replacement added in the same frame is
        // accepted.
        if (!body || body->IsDestroying()) continue;
        if (body != this) {
            refused_ = true;
            Log::Error(Cat("\"", gameObject().name(),
                           "\" has a Rigidbody2D already; the second one is refused"));
            Object::Destroy(this);
        }
        // The search ends at the first live body, whether that is this one or an earlier one.
        return;
    }
}

void Rigidbody2D::OnEnable() {
    if (refused_ || IsDestroying()) return;
    world().context().Get<physics_internal::PhysicsScene>().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    // scene_ is null for a refused body, which never joined, and for one DropDying has already
    // removed.
    if (scene_) scene_->RemoveBody(*this);
}

glm::vec2 Rigidbody2D::velocity() const {
    // Without a record the pending value answers: what was last set, or the speed RemoveBody saved
    // when the body left.
    if (!record_) return pendingVelocity_;
    const b2Vec2 v = record_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(glm::vec2 v) {
    // Kept even without a record, since AddBody starts the new physics body with it.
    pendingVelocity_ = v;
    if (record_) record_->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    // Box2D works in radians; the pending value is already in degrees.
    return record_ ? glm::degrees(record_->body->GetAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    pendingAngularVelocity_ = degreesPerSecond;
    if (record_) record_->body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

glm::vec2 Rigidbody2D::position() const {
    // Before the body joins, the transform is the only position there is. Afterwards a transform
    // moved by code shows up here only after the next SyncBodiesIn.
    if (!record_) return glm::vec2(transform().position());
    const b2Vec2 p = record_->body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return record_ ? glm::degrees(record_->body->GetAngle()) : transform().eulerAngles().z;
}

}  // namespace vz
