// The ads manager's start-up and its scene operations.
#include "game/ads/AdsManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Toasts.h"
#include "engine/platform/WebClient.h"
#include "game/ads/AdNetworkScript.h"
#include "game/ads/RewardedVideo.h"
#include "game/ads/VendraAdsScript.h"
#include "game/state/GameConfig.h"
#include "game/state/Names.h"

namespace vz {

// Lets scenes reach the manager by operation name and carries out the paths that do real work.
// Awake runs Init, which starts analytics and looks up the two ad components on the same object,
// and hooks scene loads so the banner returns. The rewarded paths share one stored callback: a
// show method stores it, then passes this object to an ad component, and CallBackMethod runs it. A
// country lookup ends in CountryAnswered, which runs Init again, so Init has to bear repetition.
VZ_REGISTER(AdsManager, Component) {
    t.Operation("LogEvent", &AdsManager::LogEvent);
    t.Operation("RequestBanner", &AdsManager::RequestBanner);
    t.Operation("ShowBanner", &AdsManager::ShowBanner);
    t.Operation("HideBanner", &AdsManager::HideBanner);
    t.Operation("DestroyBanner", &AdsManager::DestroyBanner);
    // The quoted name is what a scene calls, and here it differs from the method's, so a method
    // can be renamed freely but the string cannot.
    t.Operation("OnAdMobBannerFailed", &AdsManager::OnBannerFailed);
    t.Operation("BannerLoaded", &AdsManager::BannerLoaded);
    t.Operation("RequestAdmobInterstitial", &AdsManager::RequestInterstitial);
    t.Operation("ShowAdmobInterstitial", &AdsManager::ShowInterstitial);
    t.Operation("RequestNativeAd", &AdsManager::RequestNativeAd);
    t.Operation("ShowNativeAd", &AdsManager::ShowNativeAd);
    t.Operation("DismissNativeAd", &AdsManager::DismissNativeAd);
    t.Operation("RequestVideoAd", &AdsManager::RequestVideoAd);
    t.Operation("RequestChartboost", &AdsManager::RequestChartboost);
    // The cast picks the overload without arguments; the bare name is ambiguous because a bool
    // version exists too.
    t.Operation("ShowChartboost", static_cast<void (AdsManager::*)()>(&AdsManager::ShowChartboost));
    t.Operation("OnInterstitialFailed", &AdsManager::OnInterstitialFailed);
    t.Operation("ShowVideoAd", &AdsManager::ShowVideoAd);
    t.Operation("CallBackMethod", &AdsManager::CallBackMethod);
    t.Operation("ShowAd", &AdsManager::ShowAd);
    t.Operation("DummyCallback", &AdsManager::DummyCallback);
    t.Operation("DetectCountry", static_cast<void (AdsManager::*)()>(&AdsManager::DetectCountry));
}

namespace {
constexpr const char* kNoVideos = "Currently no videos are available! Please try later";
// A lookup nobody waits for: it must not hold on to a socket for long.
constexpr double kLookupTimeout = 5.0;
}  // namespace

// Searches the world on each call and caches nothing. The result is null when the object is absent
// and also when it lacks this component.
AdsManager* AdsManager::Find(World& world) {
    GameObject* object = world.Find(ObjectName::kAdsManager);
    return object ? object->GetComponent<AdsManager>() : nullptr;
}

AdNetworkScript* AdsManager::network() const {
    return network_.Get();
}

void AdsManager::Awake() {
    Init();
    // The hook holds a Ref instead of a bare this, so a scene that loads after the manager is gone
    // finds nothing to call.
    world().AddSceneLoadedHook([self = Ref<AdsManager>(this)](const SceneInfo& scene) {
        if (AdsManager* manager = self.Get()) manager->OnSceneLoaded(scene.name);
    });
}

void AdsManager::Init() {
    StartAnalytics(Analytics::Current());
    // Either component may be missing from the object. The Ref is then empty, which is why each
    // use below tests it first.
    network_ = gameObject().GetComponent<AdNetworkScript>();
    vendraAd_ = gameObject().GetComponent<VendraAdsScript>();
}

void AdsManager::OnSceneLoaded(const std::string& scene) {
    if (scene == SceneName::kLoading) return;
    // Goes straight to the network component, because this class's own ShowBanner does nothing.
    if (AdNetworkScript* network = network_.Get()) network->ShowBanner();
}

void AdsManager::StartAnalytics(Analytics& analytics) {
    // The status is ignored on purpose: a failed check leaves collection off all the same.
    analytics.CheckAndFixDependenciesAsync([&analytics](DependencyStatus) {
        // Both settings are made inside the continuation, so they are applied only once the
        // dependency check has finished, and again each time Init runs.
        analytics.SetAnalyticsCollectionEnabled(false);
        analytics.SetUserProperty(Analytics::kAllowAdPersonalizationSignals, "NO");
    });
}

void AdsManager::LogEvent(const std::string&) {}
void AdsManager::RequestBanner() {}
void AdsManager::ShowBanner() {}
void AdsManager::HideBanner() {}
void AdsManager::DestroyBanner() {
    // Only the flag changes; the banner wrapper belongs to AdNetworkScript and is not touched from
    // here.
    isBannerLoaded_ = false;
}

void AdsManager::OnBannerFailed() {
    if (isBannerFailed_) return;
    isBannerFailed_ = true;
    isBannerLoaded_ = false;
}

void AdsManager::BannerLoaded() {
    isBannerLoaded_ = true;
}
void AdsManager::RequestInterstitial() {}
void AdsManager::ShowInterstitial() {}
void AdsManager::RequestNativeAd() {}
void AdsManager::ShowNativeAd() {}
void AdsManager::DismissNativeAd() {}
void AdsManager::RequestVideoAd() {}
void AdsManager::RequestChartboost() {}
void AdsManager::ShowChartboost() {}
void AdsManager::ShowChartboost(bool) {}
void AdsManager::OnInterstitialFailed() {}

void AdsManager::ShowRewardedInterstitial(std::function<void()> onSuccessEvent) {
    // Stored before the show, so that a reward message finds this callback and not that of an
    // earlier caller.
    onVideoSuccessEvent_ = std::move(onSuccessEvent);
    if (AdNetworkScript* network = network_.Get()) network->ShowRewardedInter(&gameObject());
}

bool AdsManager::IsNativeAdLoaded() const {
    const AdNetworkScript* network = network_.Get();
    return network && network->IsNativeAdLoaded();
}

void AdsManager::ShowVideoAd() {
    isRequestedRewardedVideo_ = false;
    // The count is set here, not raised: whatever it was, it becomes 2, and a ShowRewardedVideoAd
    // after that makes it 3.
    videoAdCount_ = 2;
    if (AdNetworkScript* network = network_.Get()) network->ShowVideoAd(&gameObject());
}

void AdsManager::ShowRewardedVideoAd(std::function<void()> onSuccessEvent) {
    ShowRewardedVideoAd(std::move(onSuccessEvent), true);
}

// Tries the ad network first, then the second network, and shows at most one ad. The new callback
// replaces the stored one even when neither has an ad, and it is not run in that case.
void AdsManager::ShowRewardedVideoAd(std::function<void()> onSuccessEvent, bool showToast) {
    onVideoSuccessEvent_ = std::move(onSuccessEvent);
    AdNetworkScript* network = network_.Get();
    VendraAdsScript* second = vendraAd_.Get();
    if (network && network->IsVideoAdLoaded()) {
        network->ShowVideoAd(&gameObject());
    } else if (second && second->IsAdAvailable()) {
        second->ShowAd(&gameObject(), true);
    } else if (showToast) {
        // Reached only when neither network has a video. With showToast false, as ShowAd passes
        // it, the call ends silently and no new video is requested.
        Toasts::Current().ShowToast(kNoVideos);
        // Perhaps there is one next time.
        if (network) network->RequestRewardedVideo();
    }
    // Counts calls, not videos seen: a call that ends in the toast or in nothing raises it as
    // well.
    ++videoAdCount_;
}

void AdsManager::ShowVendraAd(GameObject* caller, bool isRewarded) {
    callSender_ = caller;
    // The ad is given this object, not the caller, as its sender; the caller is only remembered.
    if (VendraAdsScript* second = vendraAd_.Get()) second->ShowAd(&gameObject(), isRewarded);
}

void AdsManager::ShowVendraAd(std::function<void()> onSuccessEvent, bool isRewarded) {
    onVideoSuccessEvent_ = std::move(onSuccessEvent);
    if (VendraAdsScript* second = vendraAd_.Get()) second->ShowAd(&gameObject(), isRewarded);
}

// The flag is ignored, so the callback runs whether true or false arrives. With nothing stored the
// call does nothing.
void AdsManager::CallBackMethod(bool) {
    // Copied first: the callback may store another one.
    if (auto callback = onVideoSuccessEvent_) callback();
}

bool AdsManager::IsVendraAdAvailabe() const {
    const VendraAdsScript* second = vendraAd_.Get();
    return second && second->IsAdAvailable();
}

void AdsManager::ShowAd() {
    // The callback is wrapped in IfAlive because it stays stored after the call and may be run
    // much later.
    ShowRewardedVideoAd(IfAlive(this, &AdsManager::DummyCallback), false);
}

void AdsManager::DummyCallback() {
    Log::Info("ascsdcsd");
}

void AdsManager::DetectCountry() {
    DetectCountry(CountryLookupUrl(GameConfig::For(world()).geolocationHost), kLookupTimeout);
}

void AdsManager::DetectCountry(const std::string& url, double timeout) {
    WebOptions options;
    // One value bounds both the connection and the whole exchange, so at 5 seconds a slow
    // connection leaves less time for the body.
    options.connectTimeout = options.totalTimeout = timeout;
    options.redirects = WebRedirects::SameHostHttps;
    // The reply is read on the worker: a large body parsed in a frame stalled it.
    WebClient(options).GetAndReadAsync(url,
                                       [self = Ref<AdsManager>(this)](const WebResult& result) {
                                           // The worker only parses and copies the Ref along; the
                                           // manager is looked up inside the returned function,
                                           // which runs in a frame update, where game state may
                                           // change.
                                           return [self, answer = ReadCountryReply(result)] {
                                               if (AdsManager* manager = self.Get())
                                                   manager->CountryAnswered(answer);
                                           };
                                       });
}

void AdsManager::CountryAnswered(const CountryAnswer& answer) {
    // A body that could not be read as a record stops here: the country stays as it was and Init
    // is not repeated. A connection or status error passes this test, skips the record and still
    // reaches Init.
    if (!answer.answered) return;
    if (answer.hasRecord) {
        country_ = answer.record;
        Log::Info(Cat("ads: country ", country_.countryCode.empty() ? "?" : country_.countryCode));
    }
    Init();
}

}  // namespace vz
