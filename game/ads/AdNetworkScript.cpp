// The ad network script.
#include "game/ads/AdNetworkScript.h"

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

// The registered type name is the string "AdMobScript", not the C++ class name, so renaming the
// class does not change it, while editing the string does. Fields come first and operations after;
// the operations listed are those that take no argument and return nothing.
VZ_REGISTER_AS(AdNetworkScript, Component, "AdMobScript") {
    t.Field("appID", &AdNetworkScript::appID);
    t.Field("bannerID", &AdNetworkScript::bannerID);
    t.Field("interID", &AdNetworkScript::interID);
    t.Field("nativeAdID", &AdNetworkScript::nativeAdID);
    t.Field("videoID", &AdNetworkScript::videoID);
    t.Field("rewardedInterID", &AdNetworkScript::rewardedInterID);
    t.Operation("RequestBanner", &AdNetworkScript::RequestBanner);
    t.Operation("ShowBanner", &AdNetworkScript::ShowBanner);
    t.Operation("HideBanner", &AdNetworkScript::HideBanner);
    t.Operation("DestroyBanner", &AdNetworkScript::DestroyBanner);
    t.Operation("RequestInterstitial", &AdNetworkScript::RequestInterstitial);
    t.Operation("ShowInterstitial", &AdNetworkScript::ShowInterstitial);
    t.Operation("RequestNativeAd", &AdNetworkScript::RequestNativeAd);
    t.Operation("ShowNativeAd", &AdNetworkScript::ShowNativeAd);
    t.Operation("DismissNativeAd", &AdNetworkScript::DismissNativeAd);
    t.Operation("RequestRewardedVideo", &AdNetworkScript::RequestRewardedVideo);
    t.Operation("ShowRewardedVideo", &AdNetworkScript::ShowRewardedVideo);
    t.Operation("RequestRewardedInter", &AdNetworkScript::RequestRewardedInter);
}

AdNetworkScript::AdNetworkScript() = default;
AdNetworkScript::~AdNetworkScript() = default;

// Sets everything up once, in a fixed order: old settings out, configuration in, holders made,
// network started. Calls made to this component before then find no holders and fall through
// quietly.
void AdNetworkScript::Start() {
    DropRetiredSettings();
    AdNetwork& network = AdNetwork::Current();
    AdRequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = true;
    configuration.tagForUnderAgeOfConsent = true;
    // The test device list is replaced by a single entry, and the whole configuration is passed on
    // before Initialize, so it is in place when the network comes up.
    configuration.testDeviceIds = {kTestDeviceId};
    network.SetRequestConfiguration(configuration);

    // These four holders are created and kept by this component, each given its ID at this moment.
    // Running Start again would replace them with new ones, dropping this script's hold on the old
    // ones and whatever state they carry.
    banner_ = std::make_shared<Banner>(bannerID);
    interstitial_ = std::make_shared<Interstitial>(interID);
    rewardedVideo_ = std::make_shared<RewardedVideo>(videoID);
    rewardedInter_ = std::make_shared<RewardedInter>(rewardedInterID);
    // Looks only on this component's own game object. When found, the native script gets its ID
    // through Init instead of a constructor, since it already exists as a component.
    if (NativeAdScript* native = gameObject().GetComponent<NativeAdScript>()) {
        nativeAd_ = native;
        native->Init(nativeAdID);
    }
    // Comes last because completion is reported on another thread: by then this method has
    // finished writing the members above.
    network.Initialize(&AdNetworkScript::HandleInitCompleteAction);
}

// Uses no member of the component, which matters because it is called on the network's thread,
// where touching game objects would race with the main one. The task it posts is empty.
void AdNetworkScript::HandleInitCompleteAction(const std::string&) {
    // Runs on the network's thread; nothing is to be done once it is up, and no ad is asked for.
    AdNetwork::Current().RunOnMainThread([] {});
}

// Works on the world's settings, the same store that holds the player's own, so only the exact
// names in kRetiredKeys are removed. Once they are gone, a further call finds nothing and logs
// nothing.
void AdNetworkScript::DropRetiredSettings() {
    Settings& settings = world().settings();
    for (const char* key : kRetiredKeys) {
        if (!settings.HasKey(key)) continue;
        settings.DeleteKey(key);
        Log::Info(Cat("settings: \"", key,
                      "\" removed; the test ad network's switches are run options now "
                      "(--ad-no-fill, --ad-error-code, --ad-latency-ms)"));
    }
}

// The null test makes this harmless before Start, but the request is then dropped, not queued; the
// caller has to ask again.
void AdNetworkScript::RequestBanner() {
    if (banner_) banner_->RequestBanner();
}
void AdNetworkScript::ShowBanner() {
    if (banner_) banner_->ShowBanner();
}
void AdNetworkScript::HideBanner() {
    if (banner_) banner_->HideBanner();
}
void AdNetworkScript::DestroyBanner() {
    if (banner_) banner_->DestroyBanner();
}
// The short circuit keeps the holder from being touched while it is null, and gives false in that
// case.
bool AdNetworkScript::IsBannerLoaded() const {
    return banner_ && banner_->IsBannerLoaded();
}
void AdNetworkScript::RequestInterstitial() {
    if (interstitial_) interstitial_->RequestInterstitial();
}
void AdNetworkScript::ShowInterstitial() {
    if (interstitial_) interstitial_->ShowInterstitial();
}
bool AdNetworkScript::IsInterLoaded() const {
    return interstitial_ && interstitial_->IsInterLoaded();
}
// This and the two calls after it go through Get() and test the result, since the native
// component's lifetime is not controlled here.
void AdNetworkScript::RequestNativeAd() {
    if (NativeAdScript* native = nativeAd_.Get()) native->LoadAd();
}
void AdNetworkScript::ShowNativeAd() {
    if (NativeAdScript* native = nativeAd_.Get()) native->ShowAd();
}
void AdNetworkScript::DismissNativeAd() {
    if (NativeAdScript* native = nativeAd_.Get()) native->DismissAd();
}
// An absent native component reads as not loaded, the same answer as for an ad that has not
// arrived.
bool AdNetworkScript::IsNativeAdLoaded() const {
    const NativeAdScript* native = nativeAd_.Get();
    return native && native->IsAdLoaded();
}
void AdNetworkScript::RequestRewardedVideo() {
    if (rewardedVideo_) rewardedVideo_->RequestRewardedVideo();
}
void AdNetworkScript::ShowRewardedVideo() {
    if (rewardedVideo_) rewardedVideo_->ShowRewardedVideo();
}
// Stores the sender here and also passes it on to the holder. The store comes first and does not
// depend on the holder, so callSender tells who asked last, not that an ad was shown.
void AdNetworkScript::ShowVideoAd(GameObject* sender) {
    callSender = sender;
    if (rewardedVideo_) rewardedVideo_->ShowVideoAd(sender);
}
bool AdNetworkScript::IsVideoAdLoaded() const {
    return rewardedVideo_ && rewardedVideo_->IsVideoAdLoaded();
}
void AdNetworkScript::RequestRewardedInter() {
    if (rewardedInter_) rewardedInter_->RequestRewardedInter();
}
// Shares callSender with ShowVideoAd: if A asks for a video and B then asks for this ad, the field
// holds B.
void AdNetworkScript::ShowRewardedInter(GameObject* sender) {
    callSender = sender;
    if (rewardedInter_) rewardedInter_->ShowRewardedInter(sender);
}
// Covers only the rewarded interstitial, so true here says nothing about IsVideoAdLoaded or
// IsInterLoaded.
bool AdNetworkScript::IsAdLoaded() const {
    return rewardedInter_ && rewardedInter_->IsAdLoaded();
}

}  // namespace vz
