// A 2D physics body: static, kinematic (moved by code, pushes but is not pushed) or dynamic
// (moved by gravity and contacts; its motion moves the object). One per object: a second one is
// refused (see Physics2D::AddBody).
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace vz {

namespace physics_internal {
class PhysicsScene;
struct BodyRecord;
}  // namespace physics_internal

// Numbered as scene files write them.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D final : public Component {
    VZ_COMPONENT(Rigidbody2D)
  public:
    // Settings, read by the physics step whenever they change.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    void SetBodyType(RigidbodyType2D type) { bodyType = type; }
    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool kinematic) {
        bodyType = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
    }

    // Motion in world units per second and degrees per second.
    glm::vec2 velocity() const;
    void SetVelocity(glm::vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Where the body is in the physics world (world units), and its rotation in degrees.
    glm::vec2 position() const;
    float rotation() const;

    // True for a second body on an object: it does nothing and is destroyed.
    bool refused() const { return refused_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class physics_internal::PhysicsScene;
    physics_internal::PhysicsScene* scene_ = nullptr;
    physics_internal::BodyRecord* record_ = nullptr;
    bool refused_ = false;
    glm::vec2 pendingVelocity_{0};  // set while no physics body exists yet
    float pendingAngularVelocity_ = 0;
};

}  // namespace vz
