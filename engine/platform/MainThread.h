// The main-thread queue: worker threads (web replies, analytics, ad callbacks) post callbacks
// here, and the frame drains them, so whatever reaches game objects runs in the frame update.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace vz {

class World;

class MainThread {
  public:
    // The game's queue. It is never destroyed, so a worker that finishes during shutdown can
    // still post safely.
    static MainThread& Shared();

    // Any thread. The callback runs at the next Drain.
    void Post(std::function<void()> callback);

    // Runs, on the calling thread and in the order posted, every callback posted before this
    // call; callbacks they post wait for the next Drain. Returns how many ran. A callback that
    // throws is logged and the rest still run.
    std::size_t Drain();

    std::size_t pending() const;

    // Drains the shared queue at the start of every frame of `world` (its Input phase), before
    // pointer callbacks and Start. Call once per world; returns the system id.
    static int AttachTo(World& world);

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace vz
