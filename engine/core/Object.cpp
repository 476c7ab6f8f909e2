// Object slots and generations.
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"

namespace vz {
namespace {

// Gives each Object a slot in one process-wide table and turns a slot and generation back into a
// pointer. The Object constructor takes a slot through Add, and the destructor returns it through
// Remove, which also raises the generation. Lookup compares generations, so a Ref to a dead object
// yields null even after its slot is reused.
struct SlotEntry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<SlotEntry> slots{SlotEntry{}};  // slot 0 is "none" and never used
    std::vector<std::uint32_t> freeSlots;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

Object* ObjectTable::Lookup(std::uint32_t slot, std::uint32_t generation) {
    auto& t = TheTable();
    // A default Ref holds slot 0 and so reads as null.
    if (slot == 0 || slot >= t.slots.size()) return nullptr;
    const SlotEntry& e = t.slots[slot];
    return e.generation == generation ? e.object : nullptr;
}

void ObjectTable::Add(Object& object) {
    auto& t = TheTable();
    std::uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot].object = &object;
    object.slot_ = slot;
    object.generation_ = t.slots[slot].generation;
}

void ObjectTable::Remove(Object& object) {
    auto& t = TheTable();
    VZ_ASSERT(object.slot_ < t.slots.size() && t.slots[object.slot_].object == &object,
              "an object left a slot of the object table that is not its own");
    SlotEntry& e = t.slots[object.slot_];
    e.object = nullptr;
    // If slot 5 dies at generation 1, the next object there gets generation 2, and an old Ref
    // holding 5 and 1 no longer matches.
    ++e.generation;
    t.freeSlots.push_back(object.slot_);
}

Object::Object() {
    ObjectTable::Add(*this);
}
Object::~Object() {
    // Runs after the derived destructors, so a Ref still finds the object while those are at work.
    ObjectTable::Remove(*this);
}

void Object::Destroy(Object* object, float delay) {
    // Null and objects already marked are ignored; the mark itself is not set here.
    if (object && !object->destroying_) object->QueueDestroy(delay);
}

Object* RefTarget<Transform>::Owner(Transform* target) {
    return target ? &target->gameObject() : nullptr;
}
Transform* RefTarget<Transform>::From(Object* owner) {
    // The cast holds because Owner records a GameObject for a transform.
    return owner ? &static_cast<GameObject*>(owner)->transform() : nullptr;
}
Object* RefTarget<RectTransform>::Owner(RectTransform* target) {
    return target ? &target->gameObject() : nullptr;
}
RectTransform* RefTarget<RectTransform>::From(Object* owner) {
    // Also null when the live object has a plain Transform.
    return owner ? static_cast<GameObject*>(owner)->rectTransform() : nullptr;
}

}  // namespace vz
