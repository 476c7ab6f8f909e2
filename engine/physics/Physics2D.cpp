// The world-wide face of the 2D physics.
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace vz {

Rigidbody2D* Physics2D::AddBody(GameObject& object) {
    // Checked before adding, so this path never creates a body that Awake would have to refuse and
    // destroy.
    if (object.GetComponent<Rigidbody2D>()) {
        Log::Warning(
            Cat("\"", object.name(), "\" has a Rigidbody2D already; no second one is added"));
        return nullptr;
    }
    return object.AddComponent<Rigidbody2D>();
}

void Physics2D::SetGravity(World& world, glm::vec2 gravity) {
    world.context().Get<physics_internal::PhysicsScene>().SetGravity(gravity);
}

glm::vec2 Physics2D::Gravity(World& world) {
    physics_internal::PhysicsScene* scene = world.context().Find<physics_internal::PhysicsScene>();
    // Find makes no physics just to answer. The fallback repeats the gravity the PhysicsScene
    // constructor starts with, so the two must change together.
    return scene ? scene->gravity() : glm::vec2(0.0f, -9.81f);
}

std::int64_t Physics2D::StepCount(World& world) {
    physics_internal::PhysicsScene* scene = world.context().Find<physics_internal::PhysicsScene>();
    // Without a PhysicsScene no step can have been taken.
    return scene ? scene->stepCount() : 0;
}

}  // namespace vz
