// Inside the 2D physics: one Box2D world per game world, the records that tie bodies and
// colliders to it, and the trigger contacts found by testing shapes for overlap ourselves
// (Box2D reports nothing between a kinematic sensor and a static body, nor for sleeping ones).
// Only this module includes it.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace vz {
class World;
class GameObject;
}  // namespace vz

namespace vz::physics_internal {

// A placement in the plane: world position and rotation about z in radians.
struct Pose {
    glm::vec2 position{0};
    float angle = 0;
    bool operator==(const Pose&) const = default;
};

struct ColliderRecord;

struct BodyRecord {
    Rigidbody2D* component = nullptr;
    b2Body* body = nullptr;
    Pose pose;            // the object's placement as last copied in or out
    b2Vec2 before{0, 0};  // Box2D's placement when the step began
    float beforeAngle = 0;
    // The settings as last given to Box2D.
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    float mass = 1, gravityScale = 1, linearDrag = 0, angularDrag = 0;
    bool freezeRotation = false;
    bool massDirty = true;
    std::vector<ColliderRecord*> colliders;
};

struct ColliderRecord {
    Collider2D* component = nullptr;
    std::uint64_t id = 0;
    BodyRecord* attached = nullptr;  // the body it moves with, or null
    b2Body* holder = nullptr;        // its own static body while it has none
    Pose holderPose;
    std::vector<b2Fixture*> fixtures;
    std::vector<float> built;  // the outline as last built, in the host body's frame
    bool sensor = false;
    bool warned = false;  // an unusable outline is logged once
    b2Body* host() const { return attached ? attached->body : holder; }
};

enum class ContactEvent { Enter, Stay, Exit };

class PhysicsScene {
  public:
    // Kept in the world's context (made, and hooked into its FixedUpdate phase, on first use).
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    // The body a collider on this object would move with.
    BodyRecord* FindBody(const GameObject& object) const;

    void SetGravity(glm::vec2 g) { b2world_.SetGravity({g.x, g.y}); }
    glm::vec2 gravity() const { return {b2world_.GetGravity().x, b2world_.GetGravity().y}; }
    std::int64_t stepCount() const { return steps_; }

    // Runs the steps this frame's game time asks for.
    void FixedUpdate();

  private:
    struct Contact {
        std::uint64_t a, b;  // collider ids, a < b
        Ref<Collider2D> colliderA, colliderB;
        std::uint64_t serial;  // tells this contact from a later one of the same pair
        // Each side is owed an Exit once its Enter has gone out.
        bool enteredA, enteredB;
    };
    struct Event {
        ContactEvent kind;
        std::uint64_t a, b, serial;
        Ref<Collider2D> colliderA, colliderB;
        std::uint8_t sides;  // 1: the objects of A hear it, 2: those of B
    };
    struct Hit {
        std::uint64_t a, b;
        ColliderRecord* recordA;
        ColliderRecord* recordB;
        bool operator<(const Hit& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Hit& o) const { return a == o.a && b == o.b; }
    };

    void Step(float dt);
    void DropDying();
    void SyncBodiesIn();
    void SyncCollidersIn();
    void SyncBodiesOut();
    void FindOverlaps();
    void TestPair(ColliderRecord& trigger, b2Fixture& f, b2Fixture& g);
    void ApplySettings(BodyRecord& r);
    void Attach(ColliderRecord& r, BodyRecord* body);
    void Detach(ColliderRecord& r);
    void Rebuild(ColliderRecord& r, const std::vector<float>& outline);
    void DestroyFixtures(ColliderRecord& r);
    void UpdateMass(BodyRecord& r);
    bool OutlineInFrame(ColliderRecord& r, const Pose& frame, std::vector<float>& out);
    // Removes the contacts `drop` picks and sends their exits.
    template <class Pred>
    void DropContacts(Pred drop);
    Contact* FindContact(std::uint64_t a, std::uint64_t b);
    // Whether an enter or stay still describes a live contact.
    bool Current(const Event& e);
    void Deliver(std::vector<Event>& events);
    void Notify(const Event& e, GameObject& receiver, const Ref<Collider2D>& other);

    World& world_;
    b2World b2world_;
    double accumulator_ = 0;
    std::int64_t steps_ = 0;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::unordered_map<const GameObject*, BodyRecord*> bodyByObject_;
    std::vector<Contact> contacts_;  // sorted by (a, b)
    std::uint64_t nextId_ = 1;
    std::uint64_t nextSerial_ = 1;
    // Working lists of a step, kept to spare allocations.
    std::vector<Hit> hits_;
    std::vector<Contact> nextContacts_;
    std::vector<Event> stepEvents_;
    std::vector<float> outline_;
    ColliderOutline local_;
};

// The placement of an object in the plane, from its world transform.
Pose PoseOf(const GameObject& object);

}  // namespace vz::physics_internal
