// The base of everything a scene holds (scene objects and components), and Ref<T>, the weak
// reference that tweens, delayed calls, routines and scene-set fields keep so a destroyed target
// is never touched.
#pragma once

#include <cstdint>
#include <string>

namespace vz {

class GameObject;
class Transform;
class RectTransform;

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Destroyed at the end of the frame (or after `delay` seconds of game time). Until then the
    // object still answers, but it gets no further callbacks.
    static void Destroy(Object* object, float delay = 0.0f);
    static void Destroy(Object& object, float delay = 0.0f) { Destroy(&object, delay); }

    bool IsDestroying() const { return destroying_; }
    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }

  protected:
    // Called by Destroy; GameObject and Component queue themselves with the world.
    virtual void QueueDestroy(float delay) = 0;
    bool destroying_ = false;

  private:
    friend class ObjectTable;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Every live Object has a slot; a slot's generation changes when its object dies, so a
// Ref made before can tell. Process-wide, used from the main thread only.
class ObjectTable {
  public:
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation);
    static void Add(Object& object);
    static void Remove(Object& object);
};

// How a Ref finds the live Object that guards its target: the target itself, unless a
// specialisation says otherwise.
template <class T>
struct RefTarget {
    static Object* Owner(T* target) { return target; }
    static T* From(Object* owner) { return static_cast<T*>(owner); }
};
// A transform is no Object of its own: it lives and dies with its scene object, so a reference
// to one guards that object and asks it for the transform (Object.cpp).
template <>
struct RefTarget<Transform> {
    static Object* Owner(Transform* target);
    static Transform* From(Object* owner);
};
template <>
struct RefTarget<RectTransform> {
    static Object* Owner(RectTransform* target);
    static RectTransform* From(Object* owner);
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* object) {  // NOLINT: implicit by design, a Ref reads like the pointer it guards
        if (Object* owner = RefTarget<T>::Owner(object)) {
            slot_ = owner->Slot();
            generation_ = owner->Generation();
        }
    }

    T* Get() const { return RefTarget<T>::From(ObjectTable::Lookup(slot_, generation_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Alive() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const = default;

  private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace vz
