// The stand-in analytics layer: state behind one lock, a worker thread per dependency check.
#include "engine/platform/Analytics.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace vz {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

Analytics& Analytics::Fallback() {
    static Analytics* shared = new Analytics();  // leaked on purpose: checks may outlive main
    return *shared;
}

Analytics::~Analytics() {
    WaitForChecks();
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> callback) {
    Log::Info("analytics: dependency check started");
    if (this == &Fallback()) {
        // The stand-in is never destroyed, so nothing else joins its workers. Registered after
        // the first log line, this runs at exit before the log it writes to goes.
        static const bool joinedAtExit = std::atexit([] { Fallback().WaitForChecks(); }) == 0;
        (void)joinedAtExit;
    }
    std::lock_guard lock(mutex_);
    ++checksStarted_;
    workers_.emplace_back([this, callback = std::move(callback)] {
        // Nothing to fix here: everything this layer needs is built in.
        const DependencyStatus status = DependencyStatus::Available;
        Log::Info(Cat("analytics: dependency check done: ", ToString(status)));
        if (callback) callback(status);
        std::lock_guard done(mutex_);
        ++checksCompleted_;
    });
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    Log::Info(Cat("analytics: collection ", enabled ? "on" : "off"));
    std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    Log::Info(Cat("analytics: user property ", name, " = ", value));
    std::lock_guard lock(mutex_);
    userProperties_[name] = value;
}

void Analytics::LogEvent(const std::string& name) {
    Log::Info(Cat("analytics: event ", name));
    std::lock_guard lock(mutex_);
    events_.push_back(name);
}

bool Analytics::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return collectionEnabled_;
}

std::optional<std::string> Analytics::userProperty(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = userProperties_.find(name);
    if (it == userProperties_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Analytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

int Analytics::checksStarted() const {
    std::lock_guard lock(mutex_);
    return checksStarted_;
}

int Analytics::checksCompleted() const {
    std::lock_guard lock(mutex_);
    return checksCompleted_;
}

void Analytics::WaitForChecks() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& worker : workers) {
        if (worker.joinable()) worker.join();
    }
}

}  // namespace vz
