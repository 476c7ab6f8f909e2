// Coroutine plumbing for timed routines.
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vz {

// Passes control between nested routines and the world's waits. Awaiting a routine stores the
// parent as its continuation and shares the parent's task, while a wait records the suspended
// coroutine as the task's leaf and calls ScheduleWait. When a child ends, its final awaiter makes
// the parent the leaf again and resumes it; without a continuation, control returns to whoever
// resumed the routine.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the current exception to sort it by type. Nothing leaves this function, so an
        // awaiting parent resumes as if the child had ended normally.
        throw;
    } catch (const std::exception& e) {
        Log::Error(Cat("routine ended by an exception: ", e.what()));
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task) child.task->leaf = handle_;
    return handle_;
}

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask* task = h.promise().task;
    if (!task) {
        // A routine resumed by hand, outside the world: nothing would ever wake it.
        Log::Error("a routine waited outside the world; it will not resume");
        return;
    }
    task->leaf = h;
    task->world->ScheduleWait(*task, kind, seconds);
}

}  // namespace vz
