// One shape for every seam to the platform (drawing, sound, clipboard, plug-in, toasts,
// analytics, links): a process-wide implementation that the backend or a test installs, and a
// stand-in that serves while none is, so callers never hold a null.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace vz {

// A seam's interface T derives from Seam<T> and defines `static T& Fallback()`: what serves
// while nothing is installed (a null object, or a working in-memory stand-in). T may define
// `static void OnInstalled(T&)` to bring a newly installed implementation up to date.
template <class T>
class Seam {
  public:
    // The installed implementation, or the fallback: always usable, from any thread.
    static T& Current() {
        T* installed = State().installed.load(std::memory_order_acquire);
        return installed ? *installed : T::Fallback();
    }
    // True while an implementation is installed. Only for callers to whom absence means
    // something (nothing draws in this run, so do not lay out a frame); others just call.
    static bool Installed() { return State().installed.load(std::memory_order_acquire); }
    // Changes with every Install, so holders of ids handed out by one implementation can tell
    // theirs are stale.
    static std::uint64_t Generation() { return State().generation.load(); }

    // Installs `impl`, not owned: it must stay alive while installed. Null restores the
    // fallback. On the main thread, like the calls into most seams.
    static void Install(T* impl) { Replace(impl, nullptr); }
    static void Install(std::nullptr_t) { Replace(nullptr, nullptr); }
    // Installs `impl` and keeps it alive until something else is installed.
    static void Install(std::shared_ptr<T> impl) {
        T* raw = impl.get();
        Replace(raw, std::move(impl));
    }

    // Installs `impl` for a scope (a test's fixture) and puts back what was there before.
    class Scoped {
      public:
        explicit Scoped(T& impl)
            : previous_(State().installed.load()), previousOwner_(State().owner) {
            Install(&impl);
        }
        ~Scoped() { Replace(previous_, std::move(previousOwner_)); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

      private:
        T* previous_;
        std::shared_ptr<T> previousOwner_;
    };

  private:
    // Only T itself derives from Seam<T>: naming another type by mistake fails to compile,
    // rather than sharing that type's installed implementation.
    Seam() = default;
    friend T;

    struct Slot {
        std::atomic<T*> installed{nullptr};
        std::atomic<std::uint64_t> generation{1};
        std::shared_ptr<T> owner;
    };
    static Slot& State() {
        static Slot slot;
        return slot;
    }
    static void Replace(T* impl, std::shared_ptr<T> owner) {
        Slot& slot = State();
        slot.installed.store(impl, std::memory_order_release);
        ++slot.generation;
        if constexpr (requires(T& t) { T::OnInstalled(t); }) {
            if (impl) T::OnInstalled(*impl);
        }
        slot.owner = std::move(owner);  // after the switch, so nothing still points at it
    }
};

// For null objects: says once per process that a feature is missing, instead of failing.
class NotAvailable {
  public:
    explicit NotAvailable(std::string what) : what_(std::move(what)) {}
    void Note() {
        if (!said_.exchange(true)) Log::Warning(what_ + " not available");
    }

  private:
    std::string what_;
    std::atomic<bool> said_{false};
};

}  // namespace vz
