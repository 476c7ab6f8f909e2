// Components give scene objects their behaviour. The world calls them in a fixed order
// (see World.h): Awake once when first active, OnEnable/OnDisable as they switch, Start before
// their first Update, Update and LateUpdate every frame, OnDestroy at the end.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace vz {

struct TypeInfo;
template <class T>
class TypeBuilder;
struct PointerEvent;
class Collider2D;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    RectTransform* rectTransform() const { return owner_->rectTransform(); }
    World& world() const { return owner_->world(); }
    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const;
    static void Describe(TypeBuilder<Component>& t);

    // A disabled component gets no Update, LateUpdate, pointer or trigger callbacks.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const {
        return enabled_ && owner_->activeInHierarchy() && !destroying_;
    }

    template <class T>
    T* GetComponent() const {
        return owner_->GetComponent<T>();
    }

    // Operations by name (as the type registry lists them), after `delay` seconds of game
    // time, and then every `rate` seconds for the repeating form.
    void Invoke(std::string_view op, float delay);
    void InvokeRepeating(std::string_view op, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view op);
    bool IsInvoking(std::string_view op) const;
    // Calls an operation of this component now; false (and a log line) when it has none.
    bool CallOperation(std::string_view op, const Value& arg = {});

    // Timed routines run until they end, their component is destroyed or disabled with its
    // object, or they are stopped.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Pointer events (delivered by the UI event system to the object under the pointer).
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    // Whether this component wants pointer events at all (the event system asks).
    virtual bool HandlesPointer() const { return false; }
    // Whether it takes drags itself. A drag that begins on an object with no such component
    // goes to the nearest object above it that has one (a button inside a scrolling list lets
    // the list scroll); where none is above either, the pressed object gets the drag as before.
    virtual bool HandlesDrag() const { return false; }

    // 2D trigger contacts, with the other collider.
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

  protected:
    void QueueDestroy(float delay) override;

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    size_t updateIndex_ = 0;      // place in the world's update order
};

// A call on `component` to be made later (by a tween, a delayed call, another object's event):
// skipped when the component is gone by then. `fn` is a member function, or anything that takes
// the component.
template <class C, class F>
auto IfAlive(C* component, F fn) {
    return [ref = Ref<C>(component), fn = std::move(fn)] {
        if (C* c = ref.Get()) std::invoke(fn, *c);
    };
}

}  // namespace vz

// Declares a component type in its class: its registry entry and Describe, which VZ_REGISTER
// (TypeRegistry.h) defines in the .cpp. Describe is a member so it can bind private fields and
// operations.
#define VZ_COMPONENT(T)                            \
  public:                                          \
    static const ::vz::TypeInfo& StaticType();     \
    static void Describe(::vz::TypeBuilder<T>& t); \
    const ::vz::TypeInfo& Type() const override {  \
        return StaticType();                       \
    }
