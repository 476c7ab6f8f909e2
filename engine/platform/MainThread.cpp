// The main-thread queue: a locked list swapped out whole at each drain.
#include "engine/platform/MainThread.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vz {

MainThread& MainThread::Shared() {
    static MainThread* shared = new MainThread();  // leaked on purpose: workers may outlive main
    return *shared;
}

void MainThread::Post(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(callback));
}

std::size_t MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    // Run outside the lock: a callback may post again, or take its time.
    for (auto& callback : batch) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error(Cat("main thread: a posted callback threw: ", e.what()));
        } catch (...) {
            Log::Error("main thread: a posted callback threw");
        }
    }
    return batch.size();
}

std::size_t MainThread::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

int MainThread::AttachTo(World& world) {
    return world.AddSystem(SystemPhase::Input, [](World&) { Shared().Drain(); });
}

}  // namespace vz
