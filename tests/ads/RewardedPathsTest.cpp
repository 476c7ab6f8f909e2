// The ads manager's rewarded paths: the video with the second network and the no-video toast
// as fallbacks, the reward message that runs the stored callback, and the second network.
#include "engine/platform/Toasts.h"
#include "game/ads/VendraAdsRewardedButton.h"
#include "tests/ads/AdsFixture.h"

namespace vz::test {
namespace {

constexpr const char* kNoVideos = "Currently no videos are available! Please try later";

// The toasts on screen and waiting, in order.
std::vector<std::string> ToastsShown() {
    std::vector<std::string> out;
    if (auto shown = Toasts::Current().Showing()) out.push_back(shown->text);
    if (Toasts::Current().queued() > 0) out.push_back("...");
    return out;
}

TEST_F(AdsTest, WithNoVideoTheChildSeesTheToastAndTheNextVideoIsAskedFor) {
    int rewards = 0;
    ads->ShowRewardedVideoAd([&rewards] { ++rewards; });
    EXPECT_EQ(ToastsShown(), std::vector<std::string>{kNoVideos});
    EXPECT_EQ(network.requests(), 1);
    Settle();
    EXPECT_EQ(rewards, 0);

    // The video asked for is there on the next try; a watched one is rewarded once and asks
    // for the next video twice (after the show and after the reward).
    ads->ShowRewardedVideoAd([&rewards] { ++rewards; });
    Settle();
    ASSERT_TRUE(network.FullScreen());
    EXPECT_EQ(network.requests(), 2);
    CloseAd();
    Settle();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(network.requests(), 3);
    EXPECT_EQ(ads->videoAdCount(), 2);

    // The callback stays stored: a later reward message runs it again, whatever it says.
    ads->CallBackMethod(false);
    EXPECT_EQ(rewards, 2);
}

TEST_F(AdsTest, TheQuietFormsShowNoToastAndAskForNothing) {
    ads->ShowAd();
    ads->ShowRewardedVideoAd([] {}, false);
    Settle();
    EXPECT_TRUE(ToastsShown().empty());
    EXPECT_EQ(network.requests(), 0);

    // ShowAd stored the placeholder callback: a reward now writes its line.
    Fresh();
    ads->ShowAd();
    ads->CallBackMethod(true);
    EXPECT_TRUE(Log::Contains("ascsdcsd"));
}

TEST_F(AdsTest, ARewardThatArrivesAfterTheGameHasGoneReachesNothing) {
    adScript->RequestRewardedVideo();
    Settle();
    int rewards = 0;
    ads->ShowRewardedVideoAd([&rewards] { ++rewards; });
    Settle();
    CloseAd();
    network.WaitForIdle();  // the reward waits for the frame update...
    world.reset();          // ...which never comes for this world
    MainThread::Shared().Drain();
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdsTest, TheSecondNetworkNeverHasAVideo) {
    int rewards = 0;
    EXPECT_FALSE(ads->IsVendraAdAvailabe());
    ads->ShowVendraAd([&rewards] { ++rewards; }, true);
    ads->ShowVendraAd(&ads->gameObject(), true);
    Settle();
    EXPECT_EQ(network.shown(), 0);
    EXPECT_EQ(rewards, 0);
    ads->CallBackMethod(true);  // the stored callback is the second network's caller's
    EXPECT_EQ(rewards, 1);

    for (const char* zone : {"", "rewardedVideo"}) {
        auto* button = world->CreateObject("Video Button")->AddComponent<VendraAdsRewardedButton>();
        button->zoneId = zone;
        Frame();
        EXPECT_EQ(button->zone().has_value(), *zone != 0) << zone;
        EXPECT_EQ(button->rewardQty, 250);
    }
}

TEST_F(AdsTest, TheGamesOwnAdCallsShowNothing) {
    adScript->RequestInterstitial();
    adScript->RequestBanner();
    Settle();
    const int requests = network.requests();
    for (int i = 0; i < 3; ++i) {
        ads->ShowInterstitial();
        ads->HideBanner();
        ads->ShowNativeAd();
        ads->DismissNativeAd();
        ads->RequestBanner();
        ads->ShowBanner();
        ads->RequestInterstitial();
        ads->RequestNativeAd();
        ads->RequestVideoAd();
        ads->ShowChartboost();
    }
    Settle();
    EXPECT_FALSE(network.FullScreen());
    EXPECT_EQ(network.requests(), requests);
}

}  // namespace
}  // namespace vz::test
