// The state that lives exactly as long as one world: at most one object of each type, made on
// first use (engine modules' per-world state, the game's run) and destroyed with the world.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vz {

class World;

class WorldContext {
  public:
    explicit WorldContext(World& world) : world_(world) {}
    ~WorldContext() { Clear(); }
    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;

    // The world's T, made on first use: from the world if T takes one, else by default.
    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        if constexpr (std::is_constructible_v<T, World&>) {
            return Emplace<T>(world_);
        } else {
            return Emplace<T>();
        }
    }
    // Makes the world's T from `args`; one that is already there is kept and returned.
    template <class T, class... Args>
    T& Emplace(Args&&... args) {
        if (T* found = Find<T>()) return *found;
        T* made = new T(std::forward<Args>(args)...);
        Holder held(made, [](void* p) { delete static_cast<T*>(p); });
        // Listed once made, so whatever T's constructor made itself is listed before it and
        // outlives it.
        entries_.push_back({&typeKey<T>, std::move(held)});
        return *made;
    }
    // The world's T, or null if none was made (or it is being destroyed).
    template <class T>
    T* Find() {
        for (const Entry& e : entries_) {
            if (e.key == &typeKey<T>) return static_cast<T*>(e.object.get());
        }
        return nullptr;
    }

    // Destroys everything, newest first, so each object goes before those it may use. One that
    // is made while another goes is destroyed too.
    void Clear() {
        while (!entries_.empty()) {
            Entry last = std::move(entries_.back());
            entries_.pop_back();
        }
    }

  private:
    // One address per type tells the entries apart without run-time type information (not
    // const, so no linker folds two of them into one).
    template <class T>
    static inline char typeKey = 0;
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        const void* key;
        Holder object;
    };
    World& world_;
    std::vector<Entry> entries_;
};

}  // namespace vz
