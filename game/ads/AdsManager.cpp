// The ads manager's start-up and its scene operations.
#include "game/ads/AdsManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "game/state/Names.h"

namespace vz {

VZ_REGISTER(AdsManager, Component) {
    t.Operation("LogEvent", &AdsManager::LogEvent);
    t.Operation("RequestBanner", &AdsManager::RequestBanner);
    t.Operation("ShowBanner", &AdsManager::ShowBanner);
    t.Operation("HideBanner", &AdsManager::HideBanner);
    t.Operation("DestroyBanner", &AdsManager::DestroyBanner);
    t.Operation("OnAdMobBannerFailed", &AdsManager::OnAdMobBannerFailed);
    t.Operation("BannerLoaded", &AdsManager::BannerLoaded);
    t.Operation("RequestAdmobInterstitial", &AdsManager::RequestAdmobInterstitial);
    t.Operation("ShowAdmobInterstitial", &AdsManager::ShowAdmobInterstitial);
    t.Operation("RequestNativeAd", &AdsManager::RequestNativeAd);
    t.Operation("ShowNativeAd", &AdsManager::ShowNativeAd);
    t.Operation("DismissNativeAd", &AdsManager::DismissNativeAd);
    t.Operation("RequestVideoAd", &AdsManager::RequestVideoAd);
    t.Operation("RequestChartboost", &AdsManager::RequestChartboost);
    t.Operation("ShowChartboost", static_cast<void (AdsManager::*)()>(&AdsManager::ShowChartboost));
    t.Operation("OnInterstitialFailed", &AdsManager::OnInterstitialFailed);
}

AdsManager* AdsManager::Find(World& world) {
    GameObject* object = world.Find(ObjectName::kAdsManager);
    return object ? object->GetComponent<AdsManager>() : nullptr;
}

void AdsManager::Awake() {
    Init();
}

void AdsManager::Init() {
    StartAnalytics(Analytics::Current());
}

void AdsManager::StartAnalytics(Analytics& analytics) {
    // The status is ignored on purpose: a failed check leaves collection off all the same.
    analytics.CheckAndFixDependenciesAsync([&analytics](DependencyStatus) {
        analytics.SetAnalyticsCollectionEnabled(false);
        analytics.SetUserProperty(Analytics::kAllowAdPersonalizationSignals, "NO");
    });
}

void AdsManager::LogEvent(std::string) {}
void AdsManager::RequestBanner() {}
void AdsManager::ShowBanner() {}
void AdsManager::HideBanner() {}
void AdsManager::DestroyBanner() {
    isBannerLoaded_ = false;
}

void AdsManager::OnAdMobBannerFailed() {
    if (isBannerFailed_) return;
    isBannerFailed_ = true;
    isBannerLoaded_ = false;
}

void AdsManager::BannerLoaded() {
    isBannerLoaded_ = true;
}
void AdsManager::RequestAdmobInterstitial() {}
void AdsManager::ShowAdmobInterstitial() {}
void AdsManager::RequestNativeAd() {}
void AdsManager::ShowNativeAd() {}
void AdsManager::DismissNativeAd() {}
void AdsManager::RequestVideoAd() {}
void AdsManager::RequestChartboost() {}
void AdsManager::ShowChartboost() {}
void AdsManager::ShowChartboost(bool) {}
void AdsManager::OnInterstitialFailed() {}

}  // namespace vz
