// Toasts, the model only: short messages shown one at a time, in the order asked, each for its
// own duration. Whoever draws them reads Showing(); the clock is unscaled time, so a frozen
// game still shows and ends its toast.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Seam.h"

namespace vz {

class World;

struct ToastView {
    std::string text;
    float duration = 0;   // seconds it is shown for
    float remaining = 0;  // seconds it has left
};

// A Seam, so a test or a platform with its own toasts can install another queue.
class Toasts : public Seam<Toasts> {
  public:
    static constexpr float kShort = 2.0f;
    static constexpr float kLong = 3.5f;

    // The game's own queue. Never destroyed, so a late request from another thread is safe.
    static Toasts& Fallback();

    // Any thread. Queues the toast; it is shown at once when none is on screen. Each shown
    // toast is logged and traced ("toast").
    void ShowToast(std::string text, float duration = kShort);

    // Advances the clock by `unscaledSeconds`: a toast whose time is up leaves, and the next
    // one in the queue is shown with its full duration.
    void Update(float unscaledSeconds);

    std::optional<ToastView> Showing() const;
    std::size_t queued() const;  // waiting behind the one on screen
    void Clear();

    // Advances the current toasts by every frame's unscaled time (the Update phase of `world`).
    // Call once, for the world the game runs in; returns the system id.
    static int AttachTo(World& world);

  private:
    void ShowNextLocked();

    mutable std::mutex mutex_;
    std::optional<ToastView> current_;
    std::deque<ToastView> queue_;
};

}  // namespace vz
