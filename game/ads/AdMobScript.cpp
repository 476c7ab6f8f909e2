// The ad network script.
#include "game/ads/AdMobScript.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/AdNetwork.h"
#include "game/ads/Banner.h"
#include "game/ads/Interstitial.h"
#include "game/ads/NativeAdScript.h"
#include "game/ads/RewardedInter.h"
#include "game/ads/RewardedVideo.h"

namespace vz {
namespace {
// The desktop test network's switches that earlier runs stored among the player's settings. They
// are options of a run now (--ad-no-fill, --ad-error-code, --ad-latency-ms); a settings file
// that still holds them is cleaned.
constexpr const char* kRetiredKeys[] = {"AdNoFill", "AdErrorCode", "AdLatencyMs"};
}  // namespace

// Each quoted name is bound by hand to a member pointer, so renaming a C++ member leaves the
// registered name unchanged. The calls that take a sender, ShowVideoAd and ShowRewardedInter, and
// the loaded queries are not registered here and so are not reachable as operations by name.
VZ_REGISTER(AdMobScript, Component) {
    t.Field("appID", &AdMobScript::appID);
    t.Field("bannerID", &AdMobScript::bannerID);
    t.Field("interID", &AdMobScript::interID);
    t.Field("nativeAdID", &AdMobScript::nativeAdID);
    t.Field("videoID", &AdMobScript::videoID);
    t.Field("rewardedInterID", &AdMobScript::rewardedInterID);
    t.Operation("RequestBanner", &AdMobScript::RequestBanner);
    t.Operation("ShowBanner", &AdMobScript::ShowBanner);
    t.Operation("HideBanner", &AdMobScript::HideBanner);
    t.Operation("DestroyBanner", &AdMobScript::DestroyBanner);
    t.Operation("RequestInterstitial", &AdMobScript::RequestInterstitial);
    t.Operation("ShowInterstitial", &AdMobScript::ShowInterstitial);
    t.Operation("RequestNativeAd", &AdMobScript::RequestNativeAd);
    t.Operation("ShowNativeAd", &AdMobScript::ShowNativeAd);
    t.Operation("DismissNativeAd", &AdMobScript::DismissNativeAd);
    t.Operation("RequestRewardedVideo", &AdMobScript::RequestRewardedVideo);
    t.Operation("ShowRewardedVideo", &AdMobScript::ShowRewardedVideo);
    t.Operation("RequestRewardedInter", &AdMobScript::RequestRewardedInter);
}

AdMobScript::AdMobScript() = default;
AdMobScript::~AdMobScript() = default;

// Order matters: the request configuration is set and the ad holders exist before Initialize is
// called, so nothing that follows start-up can meet default settings or empty holders. The ID
// fields are read here, so they must be filled in before Start runs.
void AdMobScript::Start() {
    DropRetiredSettings();
    AdNetwork& network = AdNetwork::Current();
    AdRequestConfiguration configuration;
    // Both flags are set unconditionally, so requests are marked as child-directed and under the
    // age of consent for every player.
    configuration.tagForChildDirectedTreatment = true;
    configuration.tagForUnderAgeOfConsent = true;
    configuration.testDeviceIds = {kTestDeviceId};
    network.SetRequestConfiguration(configuration);

    banner_ = std::make_shared<Banner>(bannerID);
    interstitial_ = std::make_shared<Interstitial>(interID);
    rewardedVideo_ = std::make_shared<RewardedVideo>(videoID);
    rewardedInter_ = std::make_shared<RewardedInter>(rewardedInterID);
    // The native ad is the one format not created here: it is a sibling component on the same game
    // object and is optional. Without it nativeAd_ stays unset and the native calls below do
    // nothing.
    if (NativeAdScript* native = gameObject().GetComponent<NativeAdScript>()) {
        nativeAd_ = native;
        native->Init(nativeAdID);
    }
    network.Initialize(&AdMobScript::HandleInitCompleteAction);
}

// Handed to the network without an instance, so it holds nothing of this component. The string
// argument is ignored, so the outcome of initialization is not told apart here.
void AdMobScript::HandleInitCompleteAction(const std::string&) {
    // Runs on the network's thread; nothing is to be done once it is up, and no ad is asked for.
    AdNetwork::Current().RunOnMainThread([] {});
}

void AdMobScript::DropRetiredSettings() {
    Settings& settings = world().settings();
    for (const char* key : kRetiredKeys) {
        // Checking first keeps the log to keys really present: a store holding AdNoFill and
        // AdLatencyMs gives two lines, and AdErrorCode is skipped in silence.
        if (!settings.HasKey(key)) continue;
        settings.DeleteKey(key);
        Log::Info(Cat("settings: \"", key,
                      "\" removed; the test ad network's switches are run options now "
                      "(--ad-no-fill, --ad-error-code, --ad-latency-ms)"));
    }
}

// Like the other forwarding calls, this does nothing before Start has created the holder.
void AdMobScript::RequestBanner() {
    if (banner_) banner_->RequestBanner();
}
void AdMobScript::ShowBanner() {
    if (banner_) banner_->ShowBanner();
}
void AdMobScript::HideBanner() {
    if (banner_) banner_->HideBanner();
}
void AdMobScript::DestroyBanner() {
    if (banner_) banner_->DestroyBanner();
}
// False means either that Start has not run or that the banner reports itself not loaded; callers
// cannot tell which.
bool AdMobScript::IsBannerLoaded() const {
    return banner_ && banner_->IsBannerLoaded();
}
void AdMobScript::RequestInterstitial() {
    if (interstitial_) interstitial_->RequestInterstitial();
}
void AdMobScript::ShowInterstitial() {
    if (interstitial_) interstitial_->ShowInterstitial();
}
bool AdMobScript::IsInterLoaded() const {
    return interstitial_ && interstitial_->IsInterLoaded();
}
// The reference is resolved anew on each call because the component belongs to the game object,
// not to this script; a null result makes the call a no-op.
void AdMobScript::RequestNativeAd() {
    if (NativeAdScript* native = nativeAd_.Get()) native->LoadAd();
}
void AdMobScript::ShowNativeAd() {
    if (NativeAdScript* native = nativeAd_.Get()) native->ShowAd();
}
void AdMobScript::DismissNativeAd() {
    if (NativeAdScript* native = nativeAd_.Get()) native->DismissAd();
}
bool AdMobScript::IsNativeAdLoaded() const {
    const NativeAdScript* native = nativeAd_.Get();
    return native && native->IsAdLoaded();
}
void AdMobScript::RequestRewardedVideo() {
    if (rewardedVideo_) rewardedVideo_->RequestRewardedVideo();
}
void AdMobScript::ShowRewardedVideo() {
    if (rewardedVideo_) rewardedVideo_->ShowRewardedVideo();
}
// The sender is recorded before the ad is shown, so whatever the show call sets off at once
// already finds it. It is recorded even when there is no holder and nothing is shown.
// ShowRewardedVideo, by contrast, leaves callSender as it was.
void AdMobScript::ShowVideoAd(GameObject* sender) {
    callSender = sender;
    if (rewardedVideo_) rewardedVideo_->ShowVideoAd(sender);
}
bool AdMobScript::IsVideoAdLoaded() const {
    return rewardedVideo_ && rewardedVideo_->IsVideoAdLoaded();
}
void AdMobScript::RequestRewardedInter() {
    if (rewardedInter_) rewardedInter_->RequestRewardedInter();
}
// Writes the same callSender as ShowVideoAd, so only the latest sender of the two formats is kept.
void AdMobScript::ShowRewardedInter(GameObject* sender) {
    callSender = sender;
    if (rewardedInter_) rewardedInter_->ShowRewardedInter(sender);
}
// Despite its general name, this answers for the rewarded interstitial alone; the other formats
// have their own queries.
bool AdMobScript::IsAdLoaded() const {
    return rewardedInter_ && rewardedInter_->IsAdLoaded();
}

}  // namespace vz
