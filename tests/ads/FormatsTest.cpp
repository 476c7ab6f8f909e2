// Each ad format through its wrapper against the test network: a load, a failed load with its
// code, a show when ready and when not, the close, and the reward reaching the caller only in
// the frame update.
#include <functional>

#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ads/NativeAdPanel.h"
#include "game/ads/NativeAdScript.h"
#include "tests/ads/AdsFixture.h"

namespace vz::test {
namespace {

// One row of the table that lets a single test body drive formats with different request, query
// and show calls. The three functions take the script or manager as an argument, so a row stays
// usable after Fresh() has replaced both.
struct Format {
    const char* name;
    AdFormat format;
    std::function<void(AdNetworkScript&)> request;
    std::function<bool(const AdNetworkScript&)> loaded;
    // The callback is the reward. The interstitial's row drops it and goes through network(),
    // because the manager's own ShowInterstitial shows nothing.
    std::function<void(AdsManager&, std::function<void()>)> show;
    const char* loadedLog;  // null: this format logs no load
    // Null when the format logs no failure; the failure test then checks that the format wrote no
    // line at all.
    const char* failedLog;
    const char* openedLog;
    const char* closedLog;
};

const std::vector<Format>& Formats() {
    // Built on the first call and kept for the whole run, so the references the tests loop over
    // stay valid.
    static const std::vector<Format> formats{
        {"interstitial", AdFormat::Interstitial,
         [](AdNetworkScript& a) { a.RequestInterstitial(); },
         [](const AdNetworkScript& a) { return a.IsInterLoaded(); },
         [](AdsManager& m, std::function<void()>) { m.network()->ShowInterstitial(); },
         "HandleInterstitialLoaded event received.",
         "HandleInterstitialFailedToLoad event received with message: Network error",
         "HandleInterstitialOpened event received", "HandleInterstitialClosed event received"},
        {"rewarded video", AdFormat::RewardedVideo,
         [](AdNetworkScript& a) { a.RequestRewardedVideo(); },
         [](const AdNetworkScript& a) { return a.IsVideoAdLoaded(); },
         [](AdsManager& m, std::function<void()> cb) { m.ShowRewardedVideoAd(std::move(cb)); },
         "HandleRewardedAdLoaded event received",
         "HandleRewardedAdFailedToLoad event received with message: Network error",
         "HandleRewardedAdOpening event received", "HandleRewardedAdClosed event received"},
        {"rewarded interstitial", AdFormat::RewardedInterstitial,
         [](AdNetworkScript& a) { a.RequestRewardedInter(); },
         [](const AdNetworkScript& a) { return a.IsAdLoaded(); },
         [](AdsManager& m, std::function<void()> cb) { m.ShowRewardedInterstitial(std::move(cb)); },
         nullptr, nullptr, "Rewarded interstitial ad has presented.",
         "Rewarded interstitial ad has dismissed presentation."},
    };
    return formats;
}

TEST_F(AdsTest, EachFormatLoadsShowsClosesAndRewardsInTheFrameUpdate) {
    for (const Format& f : Formats()) {
        SCOPED_TRACE(f.name);
        // A new world, manager and network per format, so that requests, refusals and loaded ads
        // of the previous row don't count here.
        Fresh();
        int rewards = 0;
        f.request(*adScript);
        // Not Settle(), which would also run frames and so hide the moment between the network's
        // answer and the game hearing of it.
        network.WaitForIdle();
        // The network has answered on its thread; the game hears of it in the next frame.
        if (f.loadedLog) EXPECT_FALSE(Log::Contains(f.loadedLog));
        Frame();
        if (f.loadedLog) EXPECT_TRUE(Log::Contains(f.loadedLog));
        EXPECT_TRUE(f.loaded(*adScript));

        f.show(*ads, [&rewards] { ++rewards; });
        Settle();
        // Stops the test when no ad is up, since the next line dereferences the result.
        ASSERT_TRUE(network.FullScreen());
        EXPECT_EQ(network.FullScreen()->format, f.format);
        EXPECT_TRUE(Log::Contains(f.openedLog));

        CloseAd();
        // Again no frame yet: the close and the reward have been raised but are still queued for
        // the main thread.
        network.WaitForIdle();
        EXPECT_EQ(rewards, 0);  // raised, not yet taken in
        EXPECT_FALSE(Log::Contains(f.closedLog));
        Frame();
        EXPECT_TRUE(Log::Contains(f.closedLog));
        // One close gives 1 for the two rewarded formats and 0 for the interstitial, whose row
        // ignored the callback.
        EXPECT_EQ(rewards, IsRewarded(f.format) ? 1 : 0);
        EXPECT_EQ(network.refused(), 0);  // every request carried the child-directed settings
    }
}

TEST_F(AdsTest, AFailedLoadIsLoggedWithItsMessageAndLeavesNothingLoaded) {
    for (const Format& f : Formats()) {
        SCOPED_TRACE(f.name);
        // The second value is the code each load fails with; the fixture's default of -1 lets
        // loads succeed.
        Fresh({0.002, AdNetwork::kNetworkError});
        f.request(*adScript);
        Settle();
        EXPECT_FALSE(f.loaded(*adScript));
        if (f.failedLog) {
            EXPECT_TRUE(Log::Contains(f.failedLog));
        } else {
            // This prefix begins both the presented and the dismissed line, so one check rules out
            // either.
            EXPECT_FALSE(Log::Contains("Rewarded interstitial"));
        }
        // Settle() ran two frames with a wait after the first, so a retry made on hearing of the
        // failure would have been counted as a second request.
        EXPECT_EQ(network.requests(), 1);  // no retry
    }
}

TEST_F(AdsTest, TheTestNetworksSwitchesLeftInTheSettingsAreRemovedAndChangeNothing) {
    // Stored by earlier runs, when they were settings; they are options of a run now.
    for (const char* key : {"AdNoFill", "AdErrorCode", "AdLatencyMs"})
        world->settings().SetInt(key, 2);
    world->settings().SetInt("Mfx", 1);  // the player's own choice stays
    // The fixture's manager started before the switches were stored, so a second one has to start
    // up to find and remove them.
    GameObject* second = world->Instantiate(TemplatePath::kAdsManager);
    Frame();
    for (const char* key : {"AdNoFill", "AdErrorCode", "AdLatencyMs"}) {
        EXPECT_FALSE(world->settings().HasKey(key)) << key;
        EXPECT_TRUE(Log::Contains(Cat("settings: \"", key, "\" removed"))) << key;
    }
    EXPECT_EQ(world->settings().GetInt("Mfx"), 1);
    second->GetComponent<AdNetworkScript>()->RequestInterstitial();
    Settle();
    // The failure lines of the interstitial and the rewarded video both contain this text.
    EXPECT_FALSE(Log::Contains("with message:"));  // the load filled
}

TEST_F(AdsTest, ShowsWithoutAReadyAdShowNothing) {
    adScript->ShowInterstitial();  // no ad object: silent
    adScript->ShowRewardedVideo();
    adScript->ShowVideoAd(&ads->gameObject());
    adScript->ShowRewardedInter(&ads->gameObject());
    Settle();
    // Unlike the manager's ShowRewardedVideoAd, which asks for a video when it has none, the
    // script's own show calls request nothing here.
    EXPECT_EQ(network.requests(), 0);
    EXPECT_FALSE(Log::Contains("Interstitial is not ready yet."));
    EXPECT_TRUE(Log::Contains("Reward based video ad is not ready yet."));
    EXPECT_TRUE(Log::Contains("Rewarded inter ad is not ready yet."));

    // An interstitial that failed to load asks again when it is to be shown.
    Fresh({0.002, AdNetwork::kNoFill});
    // The failed load leaves an ad object behind, which is what separates this case from the
    // silent one above.
    adScript->RequestInterstitial();
    Settle();
    adScript->ShowInterstitial();
    Settle();
    EXPECT_TRUE(Log::Contains("Interstitial is not ready yet."));
    // One request from the test and one from the show; the second gets no fill either, so nothing
    // is shown.
    EXPECT_EQ(network.requests(), 2);
    EXPECT_EQ(network.shown(), 0);
}

TEST_F(AdsTest, AClosedInterstitialIsReplacedByOneNewRequest) {
    adScript->RequestInterstitial();
    Settle();
    adScript->ShowInterstitial();
    Settle();
    CloseAd();
    // Both halves of Settle() matter: the first frame takes in the close, and the second takes in
    // the answer to the replacement's load. With one frame the new interstitial would not yet
    // count as loaded.
    Settle();
    EXPECT_EQ(network.requests(), 2);
    EXPECT_TRUE(adScript->IsInterLoaded());
}

TEST_F(AdsTest, ABannerComesBackAfterEverySceneLoadButTheLoadingScene) {
    adScript->ShowBanner();  // no view yet: nothing
    adScript->HideBanner();
    adScript->RequestBanner();
    Settle();
    ASSERT_TRUE(network.VisibleBanner());
    EXPECT_TRUE(adScript->IsBannerLoaded());
    // Hidden first, so that a banner seen later can only have been brought back by a scene load.
    adScript->HideBanner();
    ASSERT_TRUE(world->LoadSceneNow(SceneName::kLoading));
    Frame();
    EXPECT_FALSE(network.VisibleBanner());
    ASSERT_TRUE(world->LoadSceneNow(SceneName::kMainMenu));
    Frame();
    EXPECT_TRUE(network.VisibleBanner());
    // Takes effect at once, with no frame between the call and the checks.
    adScript->DestroyBanner();
    EXPECT_FALSE(network.VisibleBanner());
    EXPECT_FALSE(adScript->IsBannerLoaded());
}

// A native ad panel as a scene holds one: the panel, three pictures and four texts.
NativeAdPanel* MakeNativePanel(World& world) {
    GameObject* holder = world.CreateObject("Native Ad", nullptr, true);
    auto* native = holder->AddComponent<NativeAdPanel>();
    GameObject* panel = world.CreateObject("Panel", &holder->transform(), true);
    // Starts inactive so that a test can tell when filling it has switched it on. The component
    // sits on the holder, which stays active.
    panel->SetActive(false);
    native->nativeAdPanel = panel;
    auto image = [&](const char* name) {
        return world.CreateObject(name, &panel->transform(), true)->AddComponent<RawImage>();
    };
    auto text = [&](const char* name) {
        return world.CreateObject(name, &panel->transform(), true)->AddComponent<Text>();
    };
    native->adImage = image("Image");
    native->adIcon = image("Icon");
    native->adChoices = image("Ad Choices");
    native->adHeadline = text("Headline");
    native->adBodyText = text("Body");
    native->adAdvertiser = text("Advertiser");
    native->adCallToAction = text("Call To Action");
    return native;
}

TEST_F(AdsTest, ANativeAdIsFilledIntoThePanelOnceOnTheNextFrame) {
    NativeAdPanel* panel = MakeNativePanel(*world);
    adScript->RequestNativeAd();
    Settle();
    EXPECT_TRUE(ads->IsNativeAdLoaded());
    adScript->ShowNativeAd();
    // The call alone leaves the panel off; the filling happens in a frame update.
    EXPECT_FALSE(panel->nativeAdPanel->activeSelf());
    Frame();
    // A second frame gives a repeated filling the chance to show up in the count of shown ads
    // below.
    Frame();
    Settle();
    EXPECT_TRUE(panel->nativeAdPanel->activeSelf());
    // Showing uses up the loaded ad.
    EXPECT_FALSE(ads->IsNativeAdLoaded());
    EXPECT_FALSE(panel->adHeadline->text.empty());
    EXPECT_FALSE(panel->adCallToAction->text.empty());
    for (RawImage* view : {panel->adImage.Get(), panel->adIcon.Get(), panel->adChoices.Get()})
        EXPECT_TRUE(view->texture);
    EXPECT_EQ(network.shown(), 1);  // the views were registered once

    adScript->DismissNativeAd();
    Settle();
    // Dismissing switches off the holder, not just the inner panel checked above.
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(network.requests(), 2);  // dismissing asks for the next one
}

TEST_F(AdsTest, ShowingANativeAdWithNoneLoadedHidesThePanelAndAsksForOne) {
    NativeAdPanel* panel = MakeNativePanel(*world);
    adScript->ShowNativeAd();
    // Checked before any frame has run: both the hiding and the request happen inside the call.
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(network.requests(), 1);
    Settle();
    // The ad asked for has had time to arrive, but it does not show itself; that takes another
    // ShowNativeAd.
    EXPECT_EQ(network.shown(), 0);
}

}  // namespace
}  // namespace vz::test
