// The test network: ads and a time-ordered queue of events behind one lock, raised by one
// thread of the network's own, so an ad's events keep their order.
#include "engine/platform/TestAdNetwork.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/MainThread.h"

namespace vz {
namespace {

// Writes one event to both the log and the trace. The log line is built first, so it shows just
// the caller's extra fields, before the common ones are added to `more` and it is moved away.
void Record(const char* event, AdId ad, AdFormat format, const std::string& unitId,
            nlohmann::json more = nlohmann::json::object()) {
    Log::Info(Cat("ads: ", event, " ", ToString(format), " #", ad, " (", unitId, ")",
                  more.empty() ? "" : " " + more.dump()));
    more["event"] = event;
    more["format"] = ToString(format);
    more["unit"] = unitId;
    more["ad"] = ad;
    Trace::Event("ad", std::move(more));
}

const char* ErrorText(int code) {
    switch (code) {
        case AdNetwork::kInternalError:
            return "Internal error";
        case AdNetwork::kInvalidRequest:
            return "Invalid request";
        case AdNetwork::kNetworkError:
            return "Network error";
        case AdNetwork::kNoFill:
            return "No fill";
        default:
            return "Error";
    }
}

// Formats that take the single fullScreen_ slot; banners and native ads never occupy it.
bool IsFullScreen(AdFormat format) {
    return format != AdFormat::Banner && format != AdFormat::Native;
}

// A flat, friendly picture for the native ad's parts: a soft vertical gradient.
AdPicture Gradient(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    AdPicture p{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        // Brightness runs from 0.75 in the top row to 1 in the bottom one, so a red of 120 goes
        // from 90 to 120. The max keeps a one-row picture from dividing by zero.
        const float k = 0.75f + 0.25f * float(y) / float(std::max(1, height - 1));
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = &p.rgba[(std::size_t(y) * width + x) * 4];
            px[0] = std::uint8_t(r * k);
            px[1] = std::uint8_t(g * k);
            px[2] = std::uint8_t(b * k);
            px[3] = 255;
        }
    }
    return p;
}

}  // namespace

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::RewardedVideo:
            return "rewarded video";
        case AdFormat::RewardedInterstitial:
            return "rewarded interstitial";
        case AdFormat::Native:
            return "native";
    }
    return "ad";
}

bool IsRewarded(AdFormat format) {
    return format == AdFormat::RewardedVideo || format == AdFormat::RewardedInterstitial;
}

void AdNetwork::RunOnMainThread(std::function<void()> action) {
    MainThread::Shared().Post(std::move(action));
}

AdNetwork& AdNetwork::Fallback() {
    return TestAdNetwork::Shared();
}

TestAdNetwork& TestAdNetwork::Shared() {
    static TestAdNetwork* shared = [] {
        auto* network = new TestAdNetwork();  // leaked on purpose: events may outlive main
        // Stopped at exit before the log its events write to goes: the log is made first, so
        // it is torn down after this runs.
        (void)Log::Lines();
        // The destructor is called by hand because the object is never deleted; it stops and joins
        // the worker thread.
        std::atexit([] { Shared().~TestAdNetwork(); });
        return network;
    }();
    return *shared;
}

TestAdNetwork::~TestAdNetwork() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        pending_.clear();
    }
    wake_.notify_all();
    // Joined with the mutex released: Run has to take it again after a wait or a handler before it
    // can see stop_ and return.
    if (thread_.joinable()) thread_.join();
}

// Returns the first rule broken, or an empty string when the request passes, which is how Load
// tells the two apart. The configuration is checked before the request, so its faults are reported
// first.
std::string TestAdNetwork::WhyRefused(const AdRequestConfiguration& configuration,
                                      const AdRequest& request) {
    if (configuration.tagForChildDirectedTreatment != true)
        return "the configuration does not tag child-directed treatment";
    if (configuration.tagForUnderAgeOfConsent != true)
        return "the configuration does not tag under the age of consent";
    if (configuration.testDeviceIds.empty()) return "the configuration has no test devices";
    if (request.tagForChildDirectedTreatment != true)
        return "the request does not tag child-directed treatment";
    auto npa = request.extras.find("npa");
    if (npa == request.extras.end() || npa->second != "1")
        return "the request does not ask for non-personalised ads (\"npa\" = \"1\")";
    return {};
}

void TestAdNetwork::SetRequestConfiguration(const AdRequestConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = configuration;
}

void TestAdNetwork::Initialize(std::function<void(const std::string&)> done) {
    std::lock_guard lock(mutex_);
    Log::Info("ads: test network initialising");
    // Ad id 0 ties the event to no ad, so destroying an ad does not cancel it. `done` runs on the
    // network's thread, not the caller's.
    Raise(0, 0.05, [done = std::move(done)]() -> std::function<void()> {
        if (!done) return {};
        return [done] { done("test network ready"); };
    });
}

// A refused request returns 0 and raises no event, so the caller learns of it from the id alone.
// An accepted one returns its id at once, and the loaded or failedToLoad handler follows after the
// configured latency.
AdId TestAdNetwork::Load(AdFormat format, const std::string& unitId, const AdRequest& request,
                         AdEvents events) {
    std::lock_guard lock(mutex_);
    const std::string why =
        configuration_ ? WhyRefused(*configuration_, request) : "no request configuration is set";
    if (!why.empty()) {
        ++refused_;
        Log::Error(Cat("ads: ", ToString(format), " request for ", unitId, " refused: ", why));
        Trace::Event(
            "ad",
            {{"event", "refused"}, {"format", ToString(format)}, {"unit", unitId}, {"why", why}});
        return 0;
    }
    const AdId id = nextId_++;
    ads_[id] = Ad{format, unitId, std::move(events), State::Loading, false, id};
    ++requests_;
    Record("request", id, format, unitId);
    // A negative failureCode means the ad fills; any other value makes the load fail.
    const bool filled = behaviour_.failureCode < 0;
    Raise(id, behaviour_.latency, [this, id, filled]() -> std::function<void()> {
        // The lookup finds the ad because Destroy and Reset remove an ad's pending events along
        // with it, under the same lock that Run holds here.
        Ad& ad = ads_.at(id);
        ad.state = filled ? State::Loaded : State::Failed;
        if (filled) {
            Record("loaded", id, ad.format, ad.unitId);
            return ad.events.loaded;
        }
        const AdError error{behaviour_.failureCode, ErrorText(behaviour_.failureCode)};
        Record("failed", id, ad.format, ad.unitId, {{"code", error.code}});
        if (!ad.events.failedToLoad) return {};
        // The handler is copied out of the ad, so it can still run after the unlock even if the ad
        // is destroyed meanwhile.
        return [f = ad.events.failedToLoad, error] { f(error); };
    });
    return id;
}

bool TestAdNetwork::IsLoaded(AdId id) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.state == State::Loaded;
}

void TestAdNetwork::Show(AdId id) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    if (ad.format == AdFormat::Banner) {
        // Show on a loaded banner that is not hidden does nothing, so repeated calls do not count
        // again. A banner still loading just has its hidden flag cleared, and VisibleBanner
        // reports it once it is loaded.
        if (ad.hidden || ad.state != State::Loaded) {
            ad.hidden = false;
            if (ad.state == State::Loaded) {
                ++shown_;
                Record("show", id, ad.format, ad.unitId);
                Raise(id, 0, [this, id] { return ads_.at(id).events.impression; });
            }
        }
        return;
    }
    // Native ads go on screen through RegisterNativeViews instead.
    if (!IsFullScreen(ad.format)) return;
    // State is tested first, so showing the ad already on screen gives the "not ready" text rather
    // than the "another ad" one.
    const char* why = ad.state != State::Loaded ? "The ad is not ready or has been shown."
                      : fullScreen_             ? "Another ad is on screen."
                                                : nullptr;
    // The failure reaches the caller later, through failedToShow. The ad's state is left alone, so
    // a loaded ad blocked by another can be shown once that one closes.
    if (why) {
        Record("show failed", id, ad.format, ad.unitId, {{"why", why}});
        Raise(id, 0, [this, id, why]() -> std::function<void()> {
            auto f = ads_.at(id).events.failedToShow;
            if (!f) return {};
            return [f, why] { f(AdError{kInternalError, why}); };
        });
        return;
    }
    ad.state = State::Showing;
    fullScreen_ = id;
    ++shown_;
    Record("show", id, ad.format, ad.unitId);
    // Both are due at once; the order of these two calls, kept by the sequence number, puts opened
    // before impression.
    Raise(id, 0, [this, id] { return ads_.at(id).events.opened; });
    Raise(id, 0, [this, id] { return ads_.at(id).events.impression; });
}

void TestAdNetwork::Hide(AdId id) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    // A banner may be hidden while it is still loading; it then stays out of VisibleBanner after
    // the load until Show is called.
    if (it == ads_.end() || it->second.format != AdFormat::Banner || it->second.hidden) return;
    it->second.hidden = true;
    Record("hide", id, it->second.format, it->second.unitId);
}

void TestAdNetwork::Destroy(AdId id) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Record("destroy", id, it->second.format, it->second.unitId);
    ads_.erase(it);
    if (fullScreen_ == id) fullScreen_ = 0;
    // The queued events look their ad up with at(), which would throw for an erased id, so they
    // must go too. A handler Run has already taken out still runs.
    std::erase_if(pending_, [id](const Pending& p) { return p.ad == id; });
}

std::optional<NativeAdAssets> TestAdNetwork::NativeAssets(AdId id) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    if (it == ads_.end() || it->second.format != AdFormat::Native ||
        it->second.state != State::Loaded)
        return std::nullopt;
    NativeAdAssets assets;
    assets.images.push_back(Gradient(320, 180, 120, 200, 255));
    assets.icon = Gradient(96, 96, 255, 170, 60);
    assets.adChoicesLogo = Gradient(24, 24, 90, 160, 255);
    assets.headline = "Test Ad: native";
    assets.body = "A native test ad, drawn by the game from its parts.";
    assets.advertiser = "Test network";
    assets.callToAction = "Open";
    return assets;
}

void TestAdNetwork::RegisterNativeViews(AdId id, const std::vector<std::string>& views) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    ++shown_;
    Record("show", id, it->second.format, it->second.unitId, {{"views", views.size()}});
    // Each call counts a show and raises an impression, also when the same ad is registered again.
    Raise(id, 0, [this, id] { return ads_.at(id).events.impression; });
}

std::optional<TestAdView> TestAdNetwork::FullScreen() const {
    std::lock_guard lock(mutex_);
    if (!fullScreen_) return std::nullopt;
    // A non-zero fullScreen_ names an ad in ads_: Destroy and Reset clear the slot when they
    // remove the ad.
    const Ad& ad = ads_.at(fullScreen_);
    return TestAdView{fullScreen_, ad.format, ad.unitId};
}

std::optional<TestAdView> TestAdNetwork::VisibleBanner() const {
    std::lock_guard lock(mutex_);
    std::optional<TestAdView> newest;
    // Later matches overwrite earlier ones, so with several visible banners the last in iteration
    // order is returned.
    for (const auto& [id, ad] : ads_) {
        if (ad.format == AdFormat::Banner && ad.state == State::Loaded && !ad.hidden)
            newest = TestAdView{id, ad.format, ad.unitId};
    }
    return newest;
}

// Ignores any id but that of the full-screen ad. Shown is a final state: the ad cannot be shown
// again and a new one must be loaded. The slot is freed before the handlers run, so a closed
// handler can show another ad straight away.
void TestAdNetwork::Close(AdId id) {
    std::lock_guard lock(mutex_);
    if (!id || fullScreen_ != id) return;
    Ad& ad = ads_.at(id);
    ad.state = State::Shown;
    fullScreen_ = 0;
    if (IsRewarded(ad.format)) {
        ++rewards_;
        const AdReward reward{"coins", 1};
        Record("reward", id, ad.format, ad.unitId, {{"type", reward.type}, {"amount", 1}});
        // Queued before the closed event below, so a rewarded ad's handler learns of the reward
        // first.
        Raise(id, 0, [this, id, reward]() -> std::function<void()> {
            auto f = ads_.at(id).events.rewardEarned;
            if (!f) return {};
            return [f, reward] { f(reward); };
        });
    }
    Record("closed", id, ad.format, ad.unitId);
    Raise(id, 0, [this, id] { return ads_.at(id).events.closed; });
}

void TestAdNetwork::Click(AdId id) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Record("click", id, it->second.format, it->second.unitId);
    Raise(id, 0, [this, id] { return ads_.at(id).events.clicked; });
    Raise(id, 0, [this, id] { return ads_.at(id).events.leftApplication; });
}

void TestAdNetwork::SetBehaviour(TestAdBehaviour behaviour) {
    std::lock_guard lock(mutex_);
    behaviour_ = behaviour;
}

TestAdBehaviour TestAdNetwork::behaviour() const {
    std::lock_guard lock(mutex_);
    return behaviour_;
}

int TestAdNetwork::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}
int TestAdNetwork::refused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}
int TestAdNetwork::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}
int TestAdNetwork::rewards() const {
    std::lock_guard lock(mutex_);
    return rewards_;
}

// Idle means nothing queued and no handler running, so this also sits out the latency of loads
// under way. It must not be called from a handler: running_ stays true until that handler returns,
// and the wait would not end.
void TestAdNetwork::WaitForIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return stop_ || (!running_ && pending_.empty()); });
}

void TestAdNetwork::Reset() {
    WaitForIdle();
    std::lock_guard lock(mutex_);
    // The lock is free between the wait and this point, so events may have been queued in the gap;
    // they go together with the ads they look up.
    pending_.clear();
    ads_.clear();
    fullScreen_ = 0;
    configuration_.reset();
    behaviour_ = {};
    // nextId_ is not reset, so an id kept from before does not name a new ad. With the
    // configuration gone, Load refuses requests until SetRequestConfiguration is called again.
    requests_ = refused_ = shown_ = rewards_ = 0;
}

double TestAdNetwork::Now() {
    using namespace std::chrono;
    // A steady clock, so changing the system time neither delays events nor brings them forward.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The caller must hold mutex_. `due` is called later by Run under the lock, where it may change
// the ad's state, and returns the handler to run outside it, or an empty function for none.
// Negative delays count as 0, and nothing is queued after stop_.
void TestAdNetwork::Raise(AdId ad, double delay, std::function<std::function<void()>()> due) {
    if (stop_) return;
    Pending event{Now() + std::max(0.0, delay), ++sequence_, ad, std::move(due)};
    // Keeps pending_ sorted by time, then sequence, so the front is the next one due: with events
    // at 5.0 and 5.2 queued, one at 5.1 goes between them.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), event,
                               [](const Pending& a, const Pending& b) {
                                   return a.at < b.at || (a.at == b.at && a.sequence < b.sequence);
                               });
    pending_.insert(at, std::move(event));
    // The thread starts with the first event and blocks on mutex_ until the caller lets go of it.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_all();
}

void TestAdNetwork::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (pending_.empty()) {
            idle_.notify_all();
            // Waiting releases the mutex. Waking proves nothing by itself, so the loop tests stop_
            // and the queue again.
            wake_.wait(lock);
            continue;
        }
        const double wait = pending_.front().at - Now();
        if (wait > 0) {
            // Raise can cut this wait short with an earlier event; going round again picks up
            // whichever is now at the front.
            wake_.wait_for(lock, std::chrono::duration<double>(wait));
            continue;
        }
        Pending event = std::move(pending_.front());
        pending_.pop_front();
        // The state changes with the event, under the lock; the handler runs outside it, so
        // it may call back into the network.
        std::function<void()> handler = event.due ? event.due() : nullptr;
        // Set before the unlock, so WaitForIdle does not take an empty queue for idle while the
        // last handler is still running.
        running_ = true;
        lock.unlock();
        if (handler) handler();
        lock.lock();
        running_ = false;
    }
    // Wakes WaitForIdle callers on shutdown; stop_ lets them through.
    idle_.notify_all();
}

}  // namespace vz
