// A callable kept in place, without a heap allocation when its captures fit in 32 bytes, so
// that giving a tween its callbacks costs no allocation in the common case.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace vz {

template <class Signature>
class InlineFn;

template <class R, class... Args>
class InlineFn<R(Args...)> {
  public:
    static constexpr std::size_t kCapacity = 32;

    InlineFn() = default;
    ~InlineFn() { Reset(); }
    // Stays where it was made: a callback may run while the tween that holds it is cancelled.
    InlineFn(const InlineFn&) = delete;
    InlineFn& operator=(const InlineFn&) = delete;

    template <class F>
    void Emplace(F&& f) {
        using D = std::decay_t<F>;
        Reset();
        if constexpr (sizeof(D) <= kCapacity && alignof(D) <= alignof(std::max_align_t)) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            call_ = [](void* p, Args... args) -> R {
                return (*static_cast<D*>(p))(std::forward<Args>(args)...);
            };
            if constexpr (!std::is_trivially_destructible_v<D>) {
                destroy_ = [](void* p) { static_cast<D*>(p)->~D(); };
            } else if constexpr (sizeof(D) <= sizeof(void*) && alignof(D) <= alignof(void*) &&
                                 std::is_trivially_copyable_v<D> &&
                                 std::is_invocable_r_v<R, const D&, Args...>) {
                destroy_ = &KeepsNoState;
            }
        } else {
            // Larger captures (a name and an argument, say) live on the heap.
            D* held = new D(std::forward<F>(f));
            ::new (static_cast<void*>(buffer_)) D*(held);
            call_ = [](void* p, Args... args) -> R {
                return (**static_cast<D**>(p))(std::forward<Args>(args)...);
            };
            destroy_ = [](void* p) { delete *static_cast<D**>(p); };
        }
    }

    void Reset() {
        call_ = nullptr;
        if (destroy_) {
            auto destroy = destroy_;
            destroy_ = nullptr;
            destroy(buffer_);
        }
    }

    explicit operator bool() const { return call_ != nullptr; }
    R operator()(Args... args) { return call_(buffer_, std::forward<Args>(args)...); }

    // A callable of one word that is copied bit for bit and does not change when called runs
    // the same on a copy of its bits: a hot loop may keep that copy beside its own data and
    // call Invoker() with a pointer to it, instead of reaching here every time.
    bool IsWordCopyable() const { return destroy_ == &KeepsNoState; }
    R (*Invoker() const)(void*, Args...) { return call_; }
    void* Context() { return buffer_; }

  private:
    static void KeepsNoState(void*) {}

    alignas(std::max_align_t) unsigned char buffer_[kCapacity];
    R (*call_)(void*, Args...) = nullptr;
    void (*destroy_)(void*) = nullptr;
};

}  // namespace vz
