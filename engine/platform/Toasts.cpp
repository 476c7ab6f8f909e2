// The toast queue behind one lock; the shown toast is announced as it comes on screen.
#include "engine/platform/Toasts.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vz {
namespace {
// Float steps of 1/60 s add up to a hair more or less than 2 s; the last hair does not count.
constexpr float kEpsilon = 1e-4f;
}  // namespace

Toasts& Toasts::Fallback() {
    static Toasts* shared = new Toasts();  // leaked on purpose: other threads may still ask
    return *shared;
}

void Toasts::ShowToast(std::string text, float duration) {
    if (!(duration > 0)) duration = kShort;
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(text), duration, duration});
    if (!current_) ShowNextLocked();
}

void Toasts::Update(float unscaledSeconds) {
    std::lock_guard lock(mutex_);
    if (!current_) return;
    current_->remaining -= unscaledSeconds;
    if (current_->remaining <= kEpsilon) {
        current_.reset();
        ShowNextLocked();
    }
}

void Toasts::ShowNextLocked() {
    if (queue_.empty()) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    Log::Info(Cat("toast: ", current_->text));
    Trace::Event("toast", {{"text", current_->text}});
}

std::optional<ToastView> Toasts::Showing() const {
    std::lock_guard lock(mutex_);
    return current_;
}

std::size_t Toasts::queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void Toasts::Clear() {
    std::lock_guard lock(mutex_);
    current_.reset();
    queue_.clear();
}

int Toasts::AttachTo(World& world) {
    return world.AddSystem(SystemPhase::Update,
                           [](World& w) { Current().Update(w.time().unscaledDeltaTime); });
}

}  // namespace vz
