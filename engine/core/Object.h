// The base of everything a scene holds (scene objects and components), and Ref<T>, the weak
// reference that tweens, delayed calls and routines keep so a destroyed target is never touched.
#pragma once

#include <cstdint>
#include <string>

namespace vz {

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

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* object)  // NOLINT: implicit by design, a Ref reads like the pointer it guards
        : slot_(object ? object->Slot() : 0), generation_(object ? object->Generation() : 0) {}

    T* Get() const { return static_cast<T*>(ObjectTable::Lookup(slot_, generation_)); }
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
