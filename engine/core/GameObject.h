// Scene objects: a name, a tag, an active flag, a transform and the components that give the
// object its behaviour.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"

namespace vz {

class Component;
class World;
struct TypeInfo;

// Whether a component is being destroyed (defined where Component is complete).
bool IsDying(const Object& component);

class GameObject final : public Object {
  public:
    // Objects are made through World::CreateObject or a template; `rect` gives a RectTransform.
    GameObject(World& world, std::string name, bool rect);
    ~GameObject() override;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() const { return *transform_; }
    RectTransform* rectTransform() const { return transform_->AsRect(); }

    // Own flag and the effective one (false when any ancestor is inactive).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Kept across scene loads (only roots can be; a child is detached first).
    void DontDestroyOnLoad();
    bool persistent() const { return persistent_; }
    void SetPersistent(bool persistent) { persistent_ = persistent; }

    // Components. Added to an active object, a component wakes at once; on an inactive one it
    // waits for the object's activation.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDying(*t)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDying(*t)) out.push_back(t);
        }
        return out;
    }
    // Searches this object and its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children()) {
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_.get(); t; t = t->parent()) {
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the operation `op` on every component of this object that offers it. Returns
    // whether any did; with requireReceiver a miss is logged.
    bool SendMessage(std::string_view op, const Value& arg = {}, bool requireReceiver = false);

    // World-wide lookups: an active object of exactly this name; objects with this tag.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  protected:
    void QueueDestroy(float delay) override;

  private:
    friend class World;
    friend class Component;
    friend class Transform;
    void RefreshActive(bool parentActive);
    void MarkDestroying();

    World* world_;
    std::string name_;
    std::string tag_;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    size_t objectIndex_ = 0;  // place in the world's object list
};

}  // namespace vz
