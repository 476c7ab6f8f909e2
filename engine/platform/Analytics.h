// Our own analytics layer, standing where an analytics SDK would: the asynchronous dependency
// check, the collection switch, user properties and events. It keeps what it is told (for
// tests and the log) and sends nothing anywhere: there is no network code in it.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Seam.h"

namespace vz {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};

const char* ToString(DependencyStatus status);

// A Seam: an SDK's layer, or a test's own instance, can be installed over the stand-in.
class Analytics : public Seam<Analytics> {
  public:
    // The user property that tells whether ad-personalisation signals may be used.
    static constexpr const char* kAllowAdPersonalizationSignals = "allow_personalized_ads";

    // The stand-in itself; never destroyed, so a check finishing during shutdown is safe.
    static Analytics& Fallback();

    Analytics() = default;
    ~Analytics();  // waits for checks still running
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Completes on a worker thread of its own with Available and runs `callback` there, as an
    // SDK's task continuation does: whatever the callback passes on to game objects must go
    // through MainThread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> callback);

    // Any thread. Each call writes one log line.
    void SetAnalyticsCollectionEnabled(bool enabled);
    void SetUserProperty(const std::string& name, const std::string& value);
    void LogEvent(const std::string& name);

    // --- what it was told
    bool collectionEnabled() const;  // on until switched off, as with the SDK
    std::optional<std::string> userProperty(const std::string& name) const;
    std::vector<std::string> events() const;
    int checksStarted() const;
    int checksCompleted() const;
    void WaitForChecks();  // joins the checks started so far (tests)

  private:
    mutable std::mutex mutex_;
    bool collectionEnabled_ = true;
    std::map<std::string, std::string> userProperties_;
    std::vector<std::string> events_;
    int checksStarted_ = 0;
    int checksCompleted_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace vz
