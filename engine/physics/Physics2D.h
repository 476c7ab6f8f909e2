// The 2D physics of a world: fixed steps of 1/60 s of game time (none while the time scale is 0),
// transforms copied into bodies before each step and dynamic bodies back after it, then trigger
// contacts delivered to every enabled component of both objects as enter, stay and exit.
//
// A trigger contact exists while a trigger collider overlaps another collider and at least one
// of the two moves with a body (static, kinematic or dynamic). Exit also comes when a collider or
// the only body of the pair goes away (removed, disabled, deactivated or destroyed) during an
// overlap. Everything is in world units: colliders on canvas pictures are sized through the
// canvas scale (100 canvas units make one world unit).
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace vz {

class World;
class GameObject;

class Physics2D {
  public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 8;  // a long frame drops the rest of its time

    // Adds a body to the object; null (and a log line) when the object has one already.
    static Rigidbody2D* AddBody(GameObject& object);

    // World units per second squared; (0, -9.81) by default.
    static void SetGravity(World& world, glm::vec2 gravity);
    static glm::vec2 Gravity(World& world);

    // Physics steps taken in this world so far.
    static std::int64_t StepCount(World& world);
};

}  // namespace vz
