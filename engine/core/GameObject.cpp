// Scene objects: activation, components and messages.
#include "engine/core/GameObject.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz {

// Carries a scene object's state through its life and keeps its components and children in step
// with it. SetActive works out the effective flag from the parent's, and RefreshActive carries it
// down the tree, telling the world about each component on the way. AddComponent takes ownership
// and then reports to the world, and SendMessage offers an operation to the components in the
// order they were added. MarkDestroying flags a whole subtree, which the other methods check
// before calling into a component.
bool IsDying(const Object& component) {
    return component.IsDestroying();
}

GameObject::GameObject(World& world, std::string name, bool rect)
    : world_(&world),
      name_(std::move(name)),
      transform_(rect ? std::unique_ptr<Transform>(new RectTransform(*this))
                      : std::make_unique<Transform>(*this)) {}

// Defined here because deleting the components needs the complete Component type, which the header
// only declares. Components go before the transform, in reverse order of declaration.
GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_->parent();
    // A root has no ancestor to hide it, so its own flag alone decides.
    RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    // Nothing below can change if the effective flag stays the same. A child switched off itself
    // stays false when its parent is shown, so its whole subtree is skipped.
    if (now == activeInHierarchy_) return;
    // Stored before the callbacks run, so they already read the new state.
    activeInHierarchy_ = now;
    if (!destroying_) {
        // Indexed, with the size read on each turn: a callback may add a component, and the
        // growing vector would invalidate iterators.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (now)
                world_->ComponentActivated(c);
            else
                world_->ComponentDeactivated(c);
        }
    }
    // A callback above may re-parent or destroy children; walk a copy, on the stack when the
    // children are few (objects are shown and hidden mid-scene, which should not allocate).
    const std::vector<Transform*>& live = transform_->children();
    constexpr size_t kFew = 16;
    std::array<Transform*, kFew> few;
    std::vector<Transform*> many;
    std::span<Transform*> children;
    // Sixteen children still fit the stack array; the seventeenth makes the vector allocate.
    if (live.size() <= kFew) {
        std::copy(live.begin(), live.end(), few.begin());
        children = std::span(few.data(), live.size());
    } else {
        many = live;
        children = many;
    }
    for (Transform* child : children) {
        // A child that a callback moved elsewhere is left alone, since this object's state no
        // longer applies to it.
        if (child->parent() == transform_.get()) child->gameObject().RefreshActive(now);
    }
}

void GameObject::DontDestroyOnLoad() {
    if (transform_->parent()) transform_->SetParent(nullptr, true);
    persistent_ = true;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    // Taken before the move below empties the unique_ptr. The component must not be null.
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    // Comes last, so the world sees a component that has its owner and is already in the list.
    world_->ComponentAdded(*c);
    return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::Error(
            Cat("cannot add component ", type.name, " to \"", name_, "\": the type is abstract"));
        return nullptr;
    }
    return AddComponent(type.create());
}

bool GameObject::SendMessage(std::string_view op, const Value& arg, bool requireReceiver) {
    bool received = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->IsDestroying()) continue;
        // Only a component with a matching operation counts as a receiver; the lambda tests an
        // operation's argument kind against the value sent.
        if (const OperationInfo* info =
                c->Type().FindOperation(op, [&](ArgKind k) { return ArgFits(k, arg); })) {
            received = true;
            info->call(*c, arg);
        }
    }
    if (!received && requireReceiver) {
        Log::Error(Cat("message \"", op, "\" to \"", name_, "\" has no receiver"));
    }
    return received;
}

void GameObject::QueueDestroy(float delay) {
    world_->QueueDestroy(*this, delay);
}

void GameObject::MarkDestroying() {
    destroying_ = true;
    // From here GetComponent and SendMessage pass these components over, and a further Destroy on
    // them does nothing.
    for (auto& c : components_) c->destroying_ = true;
    for (Transform* child : transform_->children()) child->gameObject().MarkDestroying();
}

GameObject* GameObject::Find(std::string_view name) {
    World* w = World::Current();
    return w ? w->Find(name) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* w = World::Current();
    return w ? w->FindWithTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    World* w = World::Current();
    return w ? w->FindAllWithTag(tag) : std::vector<GameObject*>{};
}

}  // namespace vz
