// The 2D physics of one world: records for bodies and colliders, the fixed step, the two-way
// transform sync and the trigger contacts.
#include "engine/physics/internal/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace vz::physics_internal {
namespace {

// Fixture defaults: some friction, no bounce.
constexpr float kFriction = 0.4f;
// UpdateMass rescales the result to the body's mass setting, so the value itself does not decide
// the weight. It must stay above 0, or Box2D would find no rotational inertia to scale.
constexpr float kDensity = 1.0f;
// Outlines that moved less than this (relative) between steps are not rebuilt.
constexpr float kOutlineTolerance = 1e-5f;

// A number outside the enum falls through to dynamic, the same choice ApplySettings makes when it
// corrects the setting.
b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Compares a fresh outline with the one last built, so slow drift adds up until it forces a
// rebuild. Two empty outlines are equal, so a collider with nothing to collide with is not rebuilt
// at each step.
bool SameOutline(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The tolerance is absolute below 1 and relative above it: 0.00001 for a coordinate of
        // 0.3, 0.002 for one of 200. Two different kinds differ by at least 1 in the first number
        // and never pass as equal.
        if (std::fabs(a[i] - b[i]) > kOutlineTolerance * std::max(1.0f, std::fabs(b[i])))
            return false;
    }
    return true;
}

// Outline encoding: kind, radius, centre x, centre y, then the points as x, y pairs.
constexpr size_t kOutlineHeader = 4;

// Undoes the frame's move, then its turn. With a frame at (1, 0) turned by 90 degrees, the world
// point (1, 2) gives d = (0, 2) and the result (2, 0).
glm::vec2 ToFrame(glm::vec2 world, const Pose& frame) {
    const glm::vec2 d = world - frame.position;
    const float c = std::cos(frame.angle), s = std::sin(frame.angle);
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// Reads the pose from the world matrix: column 3 is the position, and the direction of column 0,
// the object's x axis, is the angle. Scale does not matter to it: an x axis of (0, 2) gives 90
// degrees just as (0, 1) does.
Pose PoseOf(const GameObject& object) {
    const glm::mat4& m = object.transform().localToWorld();
    Pose p;
    p.position = {m[3].x, m[3].y};
    // An x axis scaled to nothing has no direction, so the angle is taken as 0.
    p.angle = (m[0].x == 0 && m[0].y == 0) ? 0.0f : std::atan2(m[0].y, m[0].x);
    return p;
}

// ---------------------------------------------------------------- the world's physics

PhysicsScene::PhysicsScene(World& world) : world_(world), b2world_(b2Vec2(0.0f, -9.81f)) {
    // Trigger contacts are found without Box2D's contacts, and objects are moved by their
    // transforms at any time: a sleeping body would miss both, and the bodies are few.
    b2world_.SetAllowSleeping(false);
    // The world's context outlives every frame of the world, so the system may hold `this`.
    world.AddSystem(SystemPhase::FixedUpdate, [this](World&) { FixedUpdate(); });
}

PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::FixedUpdate() {
    const float dt = world_.time().deltaTime;
    // While game time stands still no step runs, and time already saved up in accumulator_ is kept
    // for later.
    if (dt <= 0) return;
    accumulator_ += dt;
    // Float frame times fall a hair short of the step; a frame of 1/60 s is one step.
    constexpr double kSlack = 1e-6;
    int steps = 0;
    // A frame of 0.05 s gives three steps. After two, the remainder is a hair under 1/60 in
    // floats, and the slack lets the third one run.
    while (accumulator_ + kSlack >= Physics2D::kFixedStep) {
        // A frame of 0.2 s would need 12 steps: 8 are taken and the other 4 are dropped, so one
        // slow frame cannot pile up work for the next ones.
        if (steps == Physics2D::kMaxStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        accumulator_ -= Physics2D::kFixedStep;
        Step(Physics2D::kFixedStep);
        ++steps;
    }
    // A step taken on the slack leaves a tiny negative rest, which would otherwise add up as a
    // debt over many frames.
    accumulator_ = std::max(accumulator_, 0.0);
}

// The order matters. Bodies come in before colliders, because collider outlines are measured in
// the body poses just refreshed. Overlaps are searched after the simulation, at the new positions.
// Delivery is last, because callbacks may add or remove bodies and colliders, which the earlier
// loops over those lists could not bear.
void PhysicsScene::Step(float dt) {
    DropDying();
    SyncBodiesIn();
    SyncCollidersIn();
    // The numbers are Box2D's velocity and position iterations per step.
    b2world_.Step(dt, 8, 3);
    ++steps_;
    SyncBodiesOut();
    FindOverlaps();
    Deliver(stepEvents_);
}

// ---------------------------------------------------------------- records

void PhysicsScene::AddBody(Rigidbody2D& rb) {
    if (rb.record_) return;
    GameObject& object = rb.gameObject();
    // A body being destroyed may still be here when its replacement arrives in the same frame.
    if (auto it = bodyByObject_.find(&object); it != bodyByObject_.end())
        RemoveBody(*it->second->component);

    // Records are held by pointer, so their addresses stay good while bodies_ grows; the
    // component, the map and the colliders all keep such addresses.
    auto record = std::make_unique<BodyRecord>();
    BodyRecord& r = *record;
    r.component = &rb;
    r.pose = PoseOf(object);
    b2BodyDef def;
    def.type = ToBox2D(rb.bodyType);
    def.position.Set(r.pose.position.x, r.pose.position.y);
    def.angle = r.pose.angle;
    // Takes up the velocity set before the body existed, or the one RemoveBody saved, so disabling
    // and enabling a body keeps its motion.
    def.linearVelocity.Set(rb.pendingVelocity_.x, rb.pendingVelocity_.y);
    def.angularVelocity = glm::radians(rb.pendingAngularVelocity_);
    r.body = b2world_.CreateBody(&def);
    r.type = rb.bodyType;
    r.gravityScale = rb.gravityScale;
    r.linearDrag = rb.linearDrag;
    r.angularDrag = rb.angularDrag;
    r.freezeRotation = rb.freezeRotation;
    r.mass = rb.mass;
    r.body->SetGravityScale(r.gravityScale);
    r.body->SetLinearDamping(r.linearDrag);
    r.body->SetAngularDamping(r.angularDrag);
    r.body->SetFixedRotation(r.freezeRotation);
    // The record holds the raw settings at this point, so a corrected one shows up as a change. A
    // mass of -1 becomes 1 on the component, differs from the record's -1 and marks the mass for
    // UpdateMass.
    ApplySettings(r);  // checks the values

    rb.record_ = &r;
    rb.scene_ = this;
    bodyByObject_[&object] = &r;
    bodies_.push_back(std::move(record));
    // Colliders join it at the next step (SyncCollidersIn).
}

void PhysicsScene::RemoveBody(Rigidbody2D& rb) {
    BodyRecord* r = rb.record_;
    if (!r) return;
    // Cleared first, so a second removal, from OnDisable or from a callback further down, finds
    // nothing to do.
    rb.record_ = nullptr;
    rb.scene_ = nullptr;
    const b2Vec2 v = r->body->GetLinearVelocity();
    rb.pendingVelocity_ = {v.x, v.y};
    rb.pendingAngularVelocity_ = glm::degrees(r->body->GetAngularVelocity());
    // Detach is not used here, as it would erase from the very list being walked. The fixtures go
    // while the collider is still attached, since its host body is needed to destroy them. At the
    // next step SyncCollidersIn finds each collider another body or gives it a static holder, and
    // the cleared outline makes it rebuild its shapes.
    for (ColliderRecord* c : r->colliders) {
        DestroyFixtures(*c);
        c->attached = nullptr;
        c->built.clear();
    }
    b2world_.DestroyBody(r->body);
    // The entry is erased only if it is this record's own, so another body registered for the same
    // object would stay.
    if (auto it = bodyByObject_.find(&rb.gameObject());
        it != bodyByObject_.end() && it->second == r) {
        bodyByObject_.erase(it);
    }
    std::erase_if(bodies_, [r](const auto& p) { return p.get() == r; });

    // Pairs that were held together only by this body end now.
    auto hasBody = [this](const Ref<Collider2D>& c) {
        Collider2D* collider = c.Get();
        return collider && FindBody(collider->gameObject()) != nullptr;
    };
    DropContacts([&](const Contact& k) { return !hasBody(k.colliderA) && !hasBody(k.colliderB); });
}

void PhysicsScene::AddCollider(Collider2D& collider) {
    if (collider.record_) return;
    auto record = std::make_unique<ColliderRecord>();
    record->component = &collider;
    // Ids only grow and are not reused, so a collider that is disabled and enabled again begins
    // new contacts. They also fix the order within a pair, the older collider being side a.
    record->id = nextId_++;
    record->sensor = collider.isTrigger;
    collider.record_ = record.get();
    collider.scene_ = this;
    colliders_.push_back(std::move(record));
    // Its shape is built at the next step, from the transforms as they are then.
}

void PhysicsScene::RemoveCollider(Collider2D& collider) {
    ColliderRecord* r = collider.record_;
    if (!r) return;
    collider.record_ = nullptr;
    collider.scene_ = nullptr;
    // Copied out because the record is freed before the contacts are dropped.
    const std::uint64_t id = r->id;
    // The fixtures carry the record's address as user data, so they must be gone before the record
    // is.
    Detach(*r);
    std::erase_if(colliders_, [r](const auto& p) { return p.get() == r; });
    DropContacts([id](const Contact& k) { return k.a == id || k.b == id; });
}

// Walks from the object up to the root and returns the first registered body, so a child's own
// body wins over its parent's. Only bodies now in the physics are found, not disabled ones.
BodyRecord* PhysicsScene::FindBody(const GameObject& object) const {
    if (bodyByObject_.empty()) return nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto it = bodyByObject_.find(&t->gameObject());
        if (it != bodyByObject_.end()) return it->second;
    }
    return nullptr;
}

// ---------------------------------------------------------------- transforms into bodies

void PhysicsScene::DropDying() {
    // Objects destroyed earlier in this frame leave at once rather than at the frame's end.
    bool any = false;
    for (const auto& b : bodies_) any = any || b->component->IsDestroying();
    for (const auto& c : colliders_) any = any || c->component->IsDestroying();
    if (!any) return;
    // Gathered first, because removing erases from the lists being read and may run Exit
    // callbacks. Those can take out others of the gathered components, so each reference is asked
    // again before use.
    std::vector<Ref<Rigidbody2D>> bodies;
    std::vector<Ref<Collider2D>> colliders;
    for (const auto& b : bodies_) {
        if (b->component->IsDestroying()) bodies.emplace_back(b->component);
    }
    for (const auto& c : colliders_) {
        if (c->component->IsDestroying()) colliders.emplace_back(c->component);
    }
    for (auto& c : colliders) {
        if (Collider2D* collider = c.Get()) RemoveCollider(*collider);
    }
    for (auto& b : bodies) {
        if (Rigidbody2D* body = b.Get()) RemoveBody(*body);
    }
}

// Corrects bad settings on the component itself, so the warning comes once and not at every step.
// Then only the values that differ from the record's copies are passed to Box2D.
void PhysicsScene::ApplySettings(BodyRecord& r) {
    Rigidbody2D& rb = *r.component;
    const int type = int(rb.bodyType);
    if (type < 0 || type > 2) {
        Log::Warning(Cat("Rigidbody2D on \"", rb.gameObject().name(), "\": body type ", type,
                         " is not 0 (dynamic), 1 (kinematic) or 2 (static); using dynamic"));
        rb.bodyType = RigidbodyType2D::Dynamic;
    }
    // Written as a negation so that a NaN mass is caught as well.
    if (!(rb.mass > 0)) {
        Log::Warning(Cat("Rigidbody2D on \"", rb.gameObject().name(), "\": mass ", rb.mass,
                         " is not positive; using 1"));
        rb.mass = 1;
    }
    if (rb.bodyType != r.type) {
        r.type = rb.bodyType;
        r.body->SetType(ToBox2D(r.type));
        // Changing the type or the rotation lock makes Box2D work out the mass from the shapes
        // again, so UpdateMass has to put the mass setting back.
        r.massDirty = true;
    }
    if (rb.gravityScale != r.gravityScale)
        r.body->SetGravityScale(r.gravityScale = rb.gravityScale);
    if (rb.linearDrag != r.linearDrag) r.body->SetLinearDamping(r.linearDrag = rb.linearDrag);
    if (rb.angularDrag != r.angularDrag) r.body->SetAngularDamping(r.angularDrag = rb.angularDrag);
    if (rb.freezeRotation != r.freezeRotation) {
        r.body->SetFixedRotation(r.freezeRotation = rb.freezeRotation);
        r.massDirty = true;
    }
    if (rb.mass != r.mass) {
        r.mass = rb.mass;
        r.massDirty = true;
    }
}

void PhysicsScene::SyncBodiesIn() {
    for (auto& up : bodies_) {
        BodyRecord& r = *up;
        ApplySettings(r);
        const Pose p = PoseOf(r.component->gameObject());
        // A pose other than the one kept means that something besides the physics moved the
        // object, so the body is placed there. Its velocity is not touched. Without a move the
        // body keeps its own position, free of rounding from the trip through the transform.
        if (p != r.pose) {
            r.body->SetTransform(b2Vec2(p.position.x, p.position.y), p.angle);
            r.pose = p;
        }
        // Taken after any such move, so SyncBodiesOut sees only what the simulation itself
        // changed.
        r.before = r.body->GetPosition();
        r.beforeAngle = r.body->GetAngle();
    }
}

void PhysicsScene::SyncCollidersIn() {
    for (auto& up : colliders_) {
        ColliderRecord& r = *up;
        Collider2D& c = *r.component;
        BodyRecord* want = FindBody(c.gameObject());
        // The body is looked up anew at each step, which catches added bodies and changed parents.
        // The second test is for a collider that never had a body: wanted and attached are both
        // null, yet it still needs its holder.
        if (want != r.attached || (!want && !r.holder)) Attach(r, want);
        Pose frame;
        if (r.attached) {
            frame = r.attached->pose;
        } else {
            frame = PoseOf(c.gameObject());
            if (frame != r.holderPose) {
                r.holder->SetTransform(b2Vec2(frame.position.x, frame.position.y), frame.angle);
                r.holderPose = frame;
            }
        }
        // The outline is measured relative to the body, so an object moving together with its body
        // gives the same numbers and no rebuild. Scaling it, or moving a child collider against
        // its body, changes them.
        OutlineInFrame(r, frame, outline_);
        if (!SameOutline(outline_, r.built)) Rebuild(r, outline_);
        // Rebuild has already brought r.sensor up to date, so this handles a flag that changed
        // while the shape stayed the same.
        if (r.sensor != c.isTrigger) {
            r.sensor = c.isTrigger;
            for (b2Fixture* f : r.fixtures) f->SetSensor(r.sensor);
        }
    }
    // Done once after all colliders, so a body with several changed shapes is weighed once, from
    // its final set.
    for (auto& b : bodies_) {
        if (b->massDirty) UpdateMass(*b);
    }
}

// A collider hangs on exactly one host: the given body or, when there is none, a static Box2D body
// made for it alone.
void PhysicsScene::Attach(ColliderRecord& r, BodyRecord* body) {
    Detach(r);
    if (body) {
        r.attached = body;
        body->colliders.push_back(&r);
        body->massDirty = true;
        return;
    }
    const Pose p = PoseOf(r.component->gameObject());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.position.x, p.position.y);
    def.angle = p.angle;
    r.holder = b2world_.CreateBody(&def);
    r.holderPose = p;
}

// The fixtures go first, while attached or holder still names the host they belong to. Clearing
// the built outline makes the next comparison fail, so the shape is made again on the new host.
void PhysicsScene::Detach(ColliderRecord& r) {
    DestroyFixtures(r);
    if (r.attached) {
        std::erase(r.attached->colliders, &r);
        r.attached->massDirty = true;
        r.attached = nullptr;
    }
    if (r.holder) {
        b2world_.DestroyBody(r.holder);
        r.holder = nullptr;
    }
    r.built.clear();
}

void PhysicsScene::DestroyFixtures(ColliderRecord& r) {
    if (b2Body* host = r.host()) {
        for (b2Fixture* f : r.fixtures) host->DestroyFixture(f);
    }
    r.fixtures.clear();
    // Box2D recomputes a body's mass whenever a fixture is destroyed, which overwrites the mass
    // setting.
    if (r.attached) r.attached->massDirty = true;
}

// Turns the collider's local outline into numbers in the host's frame, with the object's scale and
// any skew worked in. A unit square gives 4 header numbers and 8 coordinates. An unusable shape
// leaves the list empty, and Rebuild then only removes the old fixtures.
bool PhysicsScene::OutlineInFrame(ColliderRecord& r, const Pose& frame, std::vector<float>& out) {
    out.clear();
    const Collider2D& c = *r.component;
    ColliderOutline& local = local_;
    // The scratch outline is shared by all colliders, so the last one's kind and points must not
    // leak into this one. Clearing the points keeps their memory for reuse.
    local.kind = ColliderOutline::Kind::None;
    local.points.clear();
    c.Outline(local);
    if (local.kind == ColliderOutline::Kind::None) return true;

    const glm::mat4& m = c.transform().localToWorld();
    auto toFrame = [&](glm::vec2 p) {
        return ToFrame(glm::vec2(m * glm::vec4(p, 0.0f, 1.0f)), frame);
    };
    bool usable = true;
    out.push_back(float(local.kind));
    out.push_back(0);
    out.push_back(0);
    out.push_back(0);
    switch (local.kind) {
        case ColliderOutline::Kind::Circle: {
            // A circle cannot become an ellipse, so the larger axis scale counts: radius 0.5 at
            // scale (2, 3) becomes 1.5.
            const float scale =
                std::max(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1])));
            const glm::vec2 center = toFrame(local.center);
            out[1] = std::fabs(local.radius) * scale;
            out[2] = center.x;
            out[3] = center.y;
            usable = out[1] > 0.5f * b2_linearSlop;
            break;
        }
        case ColliderOutline::Kind::Polygon: {
            for (glm::vec2 p : local.points) {
                const glm::vec2 q = toFrame(p);
                out.push_back(q.x);
                out.push_back(q.y);
            }
            const size_t n = local.points.size();
            // Shapes with too many corners are turned away here, which also keeps Rebuild within
            // its fixed array of points.
            usable = n >= 3 && n <= size_t(b2_maxPolygonVertices);
            float area = 0;
            for (size_t i = 0; usable && i < n; ++i) {
                const glm::vec2 a{out[kOutlineHeader + 2 * i], out[kOutlineHeader + 2 * i + 1]};
                const size_t j = (i + 1) % n;
                const glm::vec2 b{out[kOutlineHeader + 2 * j], out[kOutlineHeader + 2 * j + 1]};
                // The sum is twice the signed area, 2 or -2 for a unit square. Mirroring an object
                // flips the sign, hence the absolute value in the test below.
                area += Cross(a, b);
                // Corners closer than Box2D's slop would be merged by it and could leave too few
                // for a polygon.
                if (glm::length(b - a) < b2_linearSlop) usable = false;
            }
            usable = usable && std::fabs(area) > b2_linearSlop * b2_linearSlop;
            break;
        }
        case ColliderOutline::Kind::Edges: {
            int segments = 0;
            glm::vec2 last{0};
            for (size_t i = 0; i < local.points.size(); ++i) {
                const glm::vec2 q = toFrame(local.points[i]);
                out.push_back(q.x);
                out.push_back(q.y);
                // Counts just the segments Rebuild will create, by the same length test, so a
                // chain whose points all coincide is left out.
                if (i > 0 && glm::length(q - last) >= b2_linearSlop) ++segments;
                last = q;
            }
            usable = segments > 0;
            break;
        }
        case ColliderOutline::Kind::None:
            break;
    }
    bool& warned = r.warned;
    if (!usable) {
        // One warning for each time the shape becomes unusable: the flag is cleared as soon as it
        // is usable again.
        if (!warned) {
            Log::Warning(Cat(c.Type().name, " on \"", c.gameObject().name(),
                             "\" is too small or has too few points to collide; it is left out"));
        }
        warned = true;
        out.clear();
        return false;
    }
    warned = false;
    return true;
}

void PhysicsScene::Rebuild(ColliderRecord& r, const std::vector<float>& outline) {
    DestroyFixtures(r);
    // Remembered even when empty, so an unusable shape does not come back here at every step.
    r.built = outline;
    if (outline.empty()) return;
    b2Body* host = r.host();
    b2FixtureDef def;
    def.density = kDensity;
    def.friction = kFriction;
    def.isSensor = r.component->isTrigger;
    // TestPair gets from a fixture back to its collider by this address, which holds because
    // records are allocated one by one and do not move.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
    r.sensor = def.isSensor;
    const auto kind = ColliderOutline::Kind(int(outline[0]));
    const size_t n = (outline.size() - kOutlineHeader) / 2;
    auto point = [&](size_t i) {
        return b2Vec2(outline[kOutlineHeader + 2 * i], outline[kOutlineHeader + 2 * i + 1]);
    };
    switch (kind) {
        case ColliderOutline::Kind::Circle: {
            b2CircleShape shape;
            shape.m_radius = outline[1];
            shape.m_p.Set(outline[2], outline[3]);
            // CreateFixture copies the shape, so a local one is enough.
            def.shape = &shape;
            r.fixtures.push_back(host->CreateFixture(&def));
            break;
        }
        case ColliderOutline::Kind::Polygon: {
            // Large enough because OutlineInFrame has emptied the outline of any polygon with more
            // corners.
            b2Vec2 points[b2_maxPolygonVertices];
            for (size_t i = 0; i < n; ++i) points[i] = point(i);
            b2PolygonShape shape;
            shape.Set(points, int32(n));
            def.shape = &shape;
            r.fixtures.push_back(host->CreateFixture(&def));
            break;
        }
        case ColliderOutline::Kind::Edges: {
            // Separate two-sided segments: a Box2D chain stops bodies on one side only.
            for (size_t i = 0; i + 1 < n; ++i) {
                const b2Vec2 a = point(i), b = point(i + 1);
                if ((b - a).Length() < b2_linearSlop) continue;
                b2EdgeShape shape;
                shape.SetTwoSided(a, b);
                def.shape = &shape;
                r.fixtures.push_back(host->CreateFixture(&def));
            }
            break;
        }
        case ColliderOutline::Kind::None:
            break;
    }
    // Adding a fixture with density makes Box2D recompute the mass too.
    if (r.attached) r.attached->massDirty = true;
}

void PhysicsScene::UpdateMass(BodyRecord& r) {
    r.massDirty = false;
    // Mass plays no part for the other types. A later change to dynamic marks the mass again in
    // ApplySettings.
    if (r.type != RigidbodyType2D::Dynamic) return;
    // Box2D weighs a body by its shapes' areas; the body's mass setting says what it weighs.
    r.body->ResetMassData();
    b2MassData md;
    r.body->GetMassData(&md);
    // The inertia is scaled by the same factor as the mass, so the shape keeps its way of turning.
    // One unit square weighs 1 at density 1; with a mass setting of 3, k is 3 and the inertia
    // triples. A body without shapes has no mass to divide by and uses 1.
    const float k = md.mass > 0 ? r.mass / md.mass : 1.0f;
    md.mass = r.mass;
    md.I *= k;
    r.body->SetMassData(&md);
}

// ---------------------------------------------------------------- bodies back into transforms

void PhysicsScene::SyncBodiesOut() {
    for (auto& up : bodies_) {
        BodyRecord& r = *up;
        if (r.type == RigidbodyType2D::Static) continue;
        const b2Vec2 p = r.body->GetPosition();
        const float angle = r.body->GetAngle();
        // A body the step did not move leaves its transform untouched, so resting objects gather
        // no rounding errors. Kinematic bodies moved by their velocity do pass and are written
        // back.
        if (p == r.before && angle == r.beforeAngle) continue;
        Transform& t = r.component->transform();
        // The physics knows no depth, so the object keeps its own z.
        t.SetPosition({p.x, p.y, t.position().z});
        if (angle != r.beforeAngle) {
            // By the change, so mirrored or tilted objects keep their own Euler angles.
            glm::vec3 e = t.eulerAngles();
            // An Euler z of 350 degrees and a turn of 0.1 radians give about 355.7.
            e.z += glm::degrees(angle - r.beforeAngle);
            t.SetEulerAngles(e);
        }
        // As the transform reads it back, so the next step sees no move of its own.
        r.pose = PoseOf(r.component->gameObject());
    }
}

// ---------------------------------------------------------------- trigger contacts

void PhysicsScene::FindOverlaps() {
    // Each trigger's shapes ask the broad phase for what lies near them, then test exactly.
    struct Query final : b2QueryCallback {
        PhysicsScene* scene;
        ColliderRecord* trigger;
        b2Fixture* fixture;
        bool ReportFixture(b2Fixture* other) override {
            scene->TestPair(*trigger, *fixture, *other);
            // True tells Box2D to go on with the search.
            return true;
        }
    };
    hits_.clear();
    for (auto& up : colliders_) {
        ColliderRecord& r = *up;
        // Only triggers search, so two solid colliders never make a contact here.
        if (!r.sensor) continue;
        for (b2Fixture* f : r.fixtures) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
            Query query;
            query.scene = this;
            query.trigger = &r;
            query.fixture = f;
            b2world_.QueryAABB(&query, box);
        }
    }
    // A pair turns up more than once when both sides are triggers or when a collider has several
    // fixtures. Sorting puts the repeats side by side so that one is kept, and gives the order the
    // walk below relies on.
    std::sort(hits_.begin(), hits_.end());
    hits_.erase(std::unique(hits_.begin(), hits_.end()), hits_.end());

    // Both lists are sorted by pair: walk them side by side.
    stepEvents_.clear();
    nextContacts_.clear();
    // With old contacts (1,2) and (1,4) and hits (1,2) and (1,3), the walk yields Stay for (1,2),
    // Enter for (1,3) and Exit for (1,4). Pairs are added to nextContacts_ in rising order, so it
    // needs no sorting.
    size_t i = 0, j = 0;
    while (i < contacts_.size() || j < hits_.size()) {
        const bool haveOld = i < contacts_.size();
        const bool haveNew = j < hits_.size();
        const bool oldFirst =
            haveOld && (!haveNew || contacts_[i].a < hits_[j].a ||
                        (contacts_[i].a == hits_[j].a && contacts_[i].b < hits_[j].b));
        const bool same =
            haveOld && haveNew && contacts_[i].a == hits_[j].a && contacts_[i].b == hits_[j].b;
        if (same) {
            Contact& k = contacts_[i];
            // The last value says which sides to tell: bit 1 for a, bit 2 for b. A side that never
            // got its Enter gets no Stay or Exit either.
            stepEvents_.push_back({ContactEvent::Stay, k.a, k.b, k.serial, k.colliderA, k.colliderB,
                                   std::uint8_t((k.enteredA ? 1 : 0) | (k.enteredB ? 2 : 0))});
            nextContacts_.push_back(k);
            ++i;
            ++j;
        } else if (oldFirst) {
            Contact& k = contacts_[i];
            stepEvents_.push_back({ContactEvent::Exit, k.a, k.b, k.serial, k.colliderA, k.colliderB,
                                   std::uint8_t((k.enteredA ? 1 : 0) | (k.enteredB ? 2 : 0))});
            ++i;
        } else {
            const Hit& h = hits_[j];
            // Both sides start as not entered; Deliver marks each one just before telling it.
            Contact k{h.a,   h.b,  h.recordA->component, h.recordB->component, nextSerial_++,
                      false, false};
            stepEvents_.push_back(
                {ContactEvent::Enter, k.a, k.b, k.serial, k.colliderA, k.colliderB, 3});
            nextContacts_.push_back(k);
            ++j;
        }
    }
    // The new list is in place before Deliver runs, since Deliver checks each event against it.
    contacts_.swap(nextContacts_);
}

void PhysicsScene::TestPair(ColliderRecord& r, b2Fixture& f, b2Fixture& g) {
    // Box2D keeps a fixture's user data as an integer wide enough for a pointer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    auto* o = reinterpret_cast<ColliderRecord*>(g.GetUserData().pointer);
    // The search also reports the trigger's own fixtures.
    if (!o || o == &r) return;
    if (!r.attached && !o->attached) return;  // neither has a body
    if (r.attached == o->attached) return;    // parts of one body
    // The broad phase works with enlarged boxes, so what it reports may only be near. This test of
    // the real shapes decides.
    if (!b2TestOverlap(f.GetShape(), 0, g.GetShape(), 0, f.GetBody()->GetTransform(),
                       g.GetBody()->GetTransform())) {
        return;
    }
    // The lower id always goes first, so a pair has one form whichever side found it.
    hits_.push_back(r.id < o->id ? Hit{r.id, o->id, &r, o} : Hit{o->id, r.id, o, &r});
}

template <class Pred>
void PhysicsScene::DropContacts(Pred drop) {
    // A list of its own, because this can run inside a callback while Deliver is still walking
    // stepEvents_.
    std::vector<Event> exits;
    size_t kept = 0;
    for (size_t i = 0; i < contacts_.size(); ++i) {
        const Contact& k = contacts_[i];
        if (drop(k)) {
            const auto sides = std::uint8_t((k.enteredA ? 1 : 0) | (k.enteredB ? 2 : 0));
            // Only sides that heard Enter hear Exit; a contact dropped before either was told ends
            // in silence.
            if (sides)
                exits.push_back(
                    {ContactEvent::Exit, k.a, k.b, k.serial, k.colliderA, k.colliderB, sides});
        } else {
            // Kept contacts move down without changing their order, which FindContact's binary
            // search needs.
            if (kept != i) contacts_[kept] = k;
            ++kept;
        }
    }
    contacts_.erase(contacts_.begin() + std::ptrdiff_t(kept), contacts_.end());
    // The lists are consistent again before any component hears of it.
    if (!exits.empty()) Deliver(exits);
}

PhysicsScene::Contact* PhysicsScene::FindContact(std::uint64_t a, std::uint64_t b) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), std::pair{a, b},
                               [](const Contact& k, const auto& key) {
                                   return k.a != key.first ? k.a < key.first : k.b < key.second;
                               });
    return it != contacts_.end() && it->a == a && it->b == b ? &*it : nullptr;
}

// An Exit stays valid although its contact has left the list. Enter and Stay count only while the
// same contact exists; the serial tells it from another contact of the same pair.
bool PhysicsScene::Current(const Event& e) {
    if (e.kind == ContactEvent::Exit) return true;
    const Contact* k = FindContact(e.a, e.b);
    return k && k->serial == e.serial;
}

void PhysicsScene::Deliver(std::vector<Event>& events) {
    // Callbacks may move, deactivate or destroy either object, or end the very contact being
    // reported: every call is checked against the contact list and the references as they are now.
    for (size_t i = 0; i < events.size(); ++i) {
        // A copy, so the event being delivered does not depend on the list while callbacks run.
        const Event e = events[i];
        for (int side = 0; side < 2; ++side) {
            if (!(e.sides & (1 << side))) continue;
            if (!Current(e)) break;
            if (e.kind == ContactEvent::Enter) {
                // Not null here, as Current has just found the contact. The side is marked before
                // its callback: if side a disables the other collider in its Enter, DropContacts
                // sends Exit to a alone, and b, never told, is skipped by the next Current check.
                Contact* k = FindContact(e.a, e.b);
                (side == 0 ? k->enteredA : k->enteredB) = true;
            }
            Collider2D* self = (side == 0 ? e.colliderA : e.colliderB).Get();
            // With either collider gone there is nobody to tell or nothing to report, for both
            // sides.
            if (!self || !(side == 0 ? e.colliderB : e.colliderA).Get()) break;
            Notify(e, self->gameObject(), side == 0 ? e.colliderB : e.colliderA);
        }
    }
}

void PhysicsScene::Notify(const Event& e, GameObject& receiver, const Ref<Collider2D>& other) {
    if (!receiver.activeInHierarchy() || receiver.IsDestroying()) return;
    // The receivers as they were when the call began: callbacks may add or remove components.
    constexpr size_t kInline = 16;
    const auto& list = receiver.components();
    Ref<Component> inlineTargets[kInline];
    std::vector<Ref<Component>> manyTargets;
    Ref<Component>* targets = inlineTargets;
    const size_t n = list.size();
    if (n > kInline) {
        manyTargets.assign(n, Ref<Component>());
        targets = manyTargets.data();
    }
    // References, not plain pointers, so a component destroyed by an earlier callback reads as
    // null. Up to 16 fit on the stack, which spares an allocation for most calls.
    for (size_t i = 0; i < n; ++i) targets[i] = list[i].get();
    for (size_t i = 0; i < n; ++i) {
        Component* c = targets[i].Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Collider2D* o = other.Get();
        // Checked again before each component, since the one before may have ended the contact or
        // destroyed the other collider; the remaining components then hear nothing more of this
        // event.
        if (!o || !Current(e)) return;
        switch (e.kind) {
            case ContactEvent::Enter:
                c->OnTriggerEnter2D(*o);
                break;
            case ContactEvent::Stay:
                c->OnTriggerStay2D(*o);
                break;
            case ContactEvent::Exit:
                c->OnTriggerExit2D(*o);
                break;
        }
    }
}

}  // namespace vz::physics_internal
