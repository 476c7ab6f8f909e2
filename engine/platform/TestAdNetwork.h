// The game's own ad network for the desktop, where no ads SDK exists: it behaves as one does.
// A load completes after a latency on the network's own thread, with a fill or a failure
// as set; events come from that thread; a shown full-screen ad stays up until its close button
// (drawn by the game from FullScreen()) is pressed, and a rewarded ad grants its reward on
// close; banners are drawn at the top of the screen from VisibleBanner(). Every request,
// load, show and reward is logged and traced ("ad").
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/platform/AdNetwork.h"

namespace vz {

// How the test network answers loads.
struct TestAdBehaviour {
    double latency = 0.3;  // seconds from a load to its event
    int failureCode = -1;  // -1: every load fills; otherwise every load fails with this code
};

struct TestAdView {
    AdId ad = 0;
    AdFormat format = AdFormat::Banner;
    std::string unitId;
};

class TestAdNetwork : public AdNetwork {
  public:
    static TestAdNetwork& Shared();  // the fallback; never destroyed

    TestAdNetwork() = default;
    ~TestAdNetwork() override;  // joins the event thread
    TestAdNetwork(const TestAdNetwork&) = delete;
    TestAdNetwork& operator=(const TestAdNetwork&) = delete;

    void SetRequestConfiguration(const AdRequestConfiguration& configuration) override;
    void Initialize(std::function<void(const std::string& status)> done) override;
    AdId Load(AdFormat format, const std::string& unitId, const AdRequest& request,
              AdEvents events) override;
    bool IsLoaded(AdId ad) const override;
    void Show(AdId ad) override;
    void Hide(AdId ad) override;
    void Destroy(AdId ad) override;
    std::optional<NativeAdAssets> NativeAssets(AdId ad) const override;
    void RegisterNativeViews(AdId ad, const std::vector<std::string>& views) override;

    // --- the player's side, for whoever draws the ads (main thread)
    std::optional<TestAdView> FullScreen() const;     // the full-screen ad up now
    std::optional<TestAdView> VisibleBanner() const;  // the newest loaded banner not hidden
    void Close(AdId ad);                              // the close button of a full-screen ad
    void Click(AdId ad);                              // a tap on the ad itself

    // --- settings and what happened (tests, the test panel)
    void SetBehaviour(TestAdBehaviour behaviour);
    TestAdBehaviour behaviour() const;
    int requests() const;  // loads accepted
    int refused() const;
    int shown() const;  // full-screen ads opened and banners put on screen
    int rewards() const;
    // Waits until every event due so far has been raised (tests).
    void WaitForIdle();
    // Forgets every ad and the configuration, and puts back the default behaviour (tests).
    void Reset();

    // Why a request breaks the child-directed rules, or empty when it keeps them.
    static std::string WhyRefused(const AdRequestConfiguration& configuration,
                                  const AdRequest& request);

  private:
    enum class State { Loading, Loaded, Failed, Showing, Shown };
    struct Ad {
        AdFormat format;
        std::string unitId;
        AdEvents events;
        State state = State::Loading;
        bool hidden = false;  // banners
        std::uint64_t order = 0;
    };
    struct Pending {
        double at;
        std::uint64_t sequence;
        AdId ad;  // 0: not tied to an ad
        // Runs under the lock when the event is due and gives the handler to call.
        std::function<std::function<void()>()> due;
    };

    // Under the lock: queues an event `delay` seconds from now.
    void Raise(AdId ad, double delay, std::function<std::function<void()>()> due);
    void Run();
    static double Now();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Pending> pending_;
    bool running_ = false;  // an event is being raised now
    bool stop_ = false;
    std::thread thread_;
    std::uint64_t sequence_ = 0;

    std::optional<AdRequestConfiguration> configuration_;
    TestAdBehaviour behaviour_;
    std::map<AdId, Ad> ads_;
    AdId nextId_ = 1;
    AdId fullScreen_ = 0;
    int requests_ = 0, refused_ = 0, shown_ = 0, rewards_ = 0;
};

}  // namespace vz
