// Timed routines as C++20 coroutines. A component starts one with StartCoroutine; inside it
// `co_await Wait(0.5f)` waits half a second of game time, `co_await NextFrame()` one frame,
// `co_await EndOfFrame()` until the frame is drawn, and `co_await Other()` runs another
// routine to its end. Waits chain on the moment the previous wait was due, not on the frame
// that noticed it, so a timeline of waits keeps its exact times at any frame rate.
#pragma once

#include <coroutine>
#include <cstdint>

namespace vz {

class World;
struct RoutineTask;

class Routine {
  public:
    struct promise_type {
        RoutineTask* task = nullptr;  // the running task; shared by nested routines
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

  private:
    Handle handle_;
};

// Identifies a started routine, for StopCoroutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

enum class WaitKind { Seconds, RealSeconds, NextFrame, EndOfFrame };

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::Seconds, seconds};
}
inline WaitAwaiter WaitRealtime(double seconds) {
    return {WaitKind::RealSeconds, seconds};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}

}  // namespace vz
