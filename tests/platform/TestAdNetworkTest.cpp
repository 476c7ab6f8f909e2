// The desktop's test ad network: loads and their events on the network's own thread, shows,
// closes and rewards per format, and the refusal of any request that is not child-directed.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/TestAdNetwork.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

// Drives the test ad network through loading, showing and closing, and compares the events it
// raises with the expected sequence. Two helpers build settings and a request that it accepts, and
// the refusal test spoils one of them at a time. Events come on the network's own thread, so Seen
// gathers them under a lock and the tests call WaitForIdle before reading them. The callbacks hold
// the address of their Seen, which therefore has to outlive the events.
AdRequestConfiguration ChildDirected() {
    return {true, true, {"3F1A9C0E5B7D42A8B6C4E2F0D9A7B5C3"}};
}

AdRequest Standard() {
    AdRequest request;
    // Without this entry, or with "0" in it, the request is refused, as the last test shows.
    request.extras["npa"] = "1";
    request.tagForChildDirectedTreatment = true;
    return request;
}

// What one ad's events said, and whether any came on the thread that asked.
struct Seen {
    // Guards the list and the flag while events arrive. The tests read both without it, once
    // WaitForIdle has returned.
    std::mutex mutex;
    std::vector<std::string> events;
    bool onCaller = false;
    // Taken when the object is built, so a Seen must be made on the same thread that calls the
    // network.
    std::thread::id caller = std::this_thread::get_id();

    void Add(std::string what) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(what));
        // The flag is never cleared, so a single event on the calling thread is enough to fail the
        // check.
        if (std::this_thread::get_id() == caller) onCaller = true;
    }
    // Each callback turns its event into a short text, so a whole sequence can be compared as one
    // list. A failed load keeps its code, while a failed show drops the error.
    AdEvents Events() {
        AdEvents e;
        e.loaded = [this] { Add("loaded"); };
        e.failedToLoad = [this](const AdError& error) { Add(Cat("failed ", error.code)); };
        e.opened = [this] { Add("opened"); };
        e.failedToShow = [this](const AdError&) { Add("failed to show"); };
        e.closed = [this] { Add("closed"); };
        e.rewardEarned = [this](const AdReward& r) { Add("reward " + r.type); };
        e.impression = [this] { Add("impression"); };
        return e;
    }
};

class TestAdNetworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        network.SetRequestConfiguration(ChildDirected());
        // The second value is the code that loads fail with; with -1 they succeed.
        network.SetBehaviour({0.01, -1});
    }
    QuietLog quiet;
    TestAdNetwork network;
};

TEST_F(TestAdNetworkTest, EveryFullScreenFormatLoadsShowsAndClosesWithItsEventsOffTheCaller) {
    for (AdFormat format :
         {AdFormat::Interstitial, AdFormat::RewardedVideo, AdFormat::RewardedInterstitial}) {
        SCOPED_TRACE(ToString(format));
        Seen seen;
        const AdId ad = network.Load(format, "unit", Standard(), seen.Events());
        ASSERT_NE(ad, 0u);
        // Called straight after Load with no wait, so it fails, and that failure comes before
        // "loaded" in the expected list. The ad itself survives and can be shown later.
        network.Show(ad);  // not ready yet
        network.WaitForIdle();
        EXPECT_TRUE(network.IsLoaded(ad));
        // Loading alone puts nothing on the screen; a full-screen ad needs its own Show.
        EXPECT_FALSE(network.FullScreen());
        network.Show(ad);
        network.WaitForIdle();
        ASSERT_TRUE(network.FullScreen());
        EXPECT_EQ(network.FullScreen()->format, format);
        EXPECT_FALSE(network.IsLoaded(ad));  // shown ads are spent
        network.Close(ad);
        network.WaitForIdle();
        EXPECT_FALSE(network.FullScreen());
        std::vector<std::string> expected{"failed to show", "loaded", "opened", "impression"};
        // The reward comes after the impression and before the close, which makes six events for a
        // rewarded format and five for a plain interstitial.
        if (IsRewarded(format)) expected.push_back("reward coins");
        expected.push_back("closed");
        EXPECT_EQ(seen.events, expected);
        EXPECT_FALSE(seen.onCaller);
    }
    // All three formats ran on the same network, and two of them are rewarded.
    EXPECT_EQ(network.rewards(), 2);
}

TEST_F(TestAdNetworkTest, ASetFailureFailsEveryLoadWithItsCode) {
    for (int code : {AdNetwork::kNoFill, AdNetwork::kNetworkError}) {
        network.SetBehaviour({0.01, code});
        for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo,
                                AdFormat::RewardedInterstitial, AdFormat::Native}) {
            Seen seen;
            const AdId ad = network.Load(format, "unit", Standard(), seen.Events());
            network.WaitForIdle();
            EXPECT_FALSE(network.IsLoaded(ad));
            // The failure is the only event, with no "loaded" before it.
            EXPECT_EQ(seen.events, std::vector<std::string>{Cat("failed ", code)});
        }
    }
}

TEST_F(TestAdNetworkTest, ABannerIsOnScreenOnceLoadedUntilHidden) {
    Seen seen;
    const AdId ad = network.Load(AdFormat::Banner, "unit", Standard(), seen.Events());
    // The banner appears once its load is done, without a call to Show, so nothing is visible yet.
    EXPECT_FALSE(network.VisibleBanner());
    network.WaitForIdle();
    ASSERT_TRUE(network.VisibleBanner());
    EXPECT_EQ(network.VisibleBanner()->ad, ad);
    network.Hide(ad);
    EXPECT_FALSE(network.VisibleBanner());
    // Hiding keeps the ad, so Show brings it back without another load. The change is visible at
    // once, with no wait for the network's thread.
    network.Show(ad);
    EXPECT_TRUE(network.VisibleBanner());
    network.Destroy(ad);
    EXPECT_FALSE(network.VisibleBanner());
}

TEST_F(TestAdNetworkTest, ADestroyedAdRaisesNothingMore) {
    network.SetBehaviour({0.2, -1});
    Seen seen;
    const AdId ad = network.Load(AdFormat::Interstitial, "unit", Standard(), seen.Events());
    // Destroyed while the load's outcome is still to come. That outcome is then dropped, and no
    // failure is reported in its place.
    network.Destroy(ad);
    network.WaitForIdle();
    EXPECT_TRUE(seen.events.empty());
    EXPECT_FALSE(network.IsLoaded(ad));
}

TEST_F(TestAdNetworkTest, NativeAdsHandOverTheirParts) {
    Seen seen;
    const AdId ad = network.Load(AdFormat::Native, "unit", Standard(), seen.Events());
    // Before the load is done there are no parts to hand over, and the result is empty.
    EXPECT_FALSE(network.NativeAssets(ad));
    network.WaitForIdle();
    const auto assets = network.NativeAssets(ad);
    ASSERT_TRUE(assets);
    ASSERT_EQ(assets->images.size(), 1u);
    // Four bytes a pixel with no row padding. The width is widened first, so the product is worked
    // out in std::size_t.
    EXPECT_EQ(assets->images[0].rgba.size(),
              std::size_t(assets->images[0].width) * assets->images[0].height * 4);
    EXPECT_FALSE(assets->headline.empty());
    EXPECT_FALSE(assets->callToAction.empty());
}

TEST_F(TestAdNetworkTest, ARequestWithoutTheChildDirectedSettingsIsRefused) {
    struct Case {
        const char* what;
        // When empty, SetRequestConfiguration is not called at all.
        std::optional<AdRequestConfiguration> configuration;
        AdRequest request;
        // A piece of text that the log must hold, so a refusal for some other reason fails the
        // case.
        const char* why;
    };
    // Both helpers copy the accepted settings and change one thing, so that thing alone can cause
    // the refusal.
    auto config = [](auto change) {
        AdRequestConfiguration c = ChildDirected();
        change(c);
        return c;
    };
    auto request = [](auto change) {
        AdRequest r = Standard();
        change(r);
        return r;
    };
    const std::vector<Case> cases{
        {"no configuration", std::nullopt, Standard(), "no request configuration"},
        {"not child-directed", config([](auto& c) { c.tagForChildDirectedTreatment = false; }),
         Standard(), "child-directed"},
        {"no under-age tag", config([](auto& c) { c.tagForUnderAgeOfConsent.reset(); }), Standard(),
         "age of consent"},
        {"no test devices", config([](auto& c) { c.testDeviceIds.clear(); }), Standard(),
         "test devices"},
        {"request not child-directed", ChildDirected(),
         request([](auto& r) { r.tagForChildDirectedTreatment.reset(); }), "child-directed"},
        {"no npa", ChildDirected(), request([](auto& r) { r.extras.clear(); }), "npa"},
        {"personalised", ChildDirected(), request([](auto& r) { r.extras["npa"] = "0"; }), "npa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new network per case keeps the counters at exactly one refusal, and leaves the first
        // case without the configuration that the fixture sets.
        TestAdNetwork fresh;
        if (c.configuration) fresh.SetRequestConfiguration(*c.configuration);
        fresh.SetBehaviour({0, -1});
        Seen seen;
        // Earlier cases logged refusals too, and their lines would otherwise satisfy the checks
        // below.
        Log::ClearLines();
        // A refused request gets the id 0 and raises no event, not even a failed load, so a caller
        // learns of it only from the returned id.
        EXPECT_EQ(fresh.Load(AdFormat::RewardedVideo, "unit", c.request, seen.Events()), 0u);
        fresh.WaitForIdle();
        EXPECT_TRUE(seen.events.empty());
        EXPECT_EQ(fresh.refused(), 1);
        // Refused requests are counted apart and do not add to the request count.
        EXPECT_EQ(fresh.requests(), 0);
        EXPECT_TRUE(Log::Contains("refused")) << c.what;
        EXPECT_TRUE(Log::Contains(c.why)) << c.what;
    }
}

}  // namespace
}  // namespace vz::test
