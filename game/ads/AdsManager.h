// The one facade through which scenes ask for advertising, on the persistent "AdsManager"
// object, and the place where the analytics service is started. The scene operations are
// accepted at any time and do nothing: no part of the game shows an ad.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace vz {

class Analytics;

class AdsManager : public Component {
    VZ_COMPONENT(AdsManager)
  public:
    // The run's ads manager: the one on the object "AdsManager", or null when there is none.
    static AdsManager* Find(World& world);

    void Awake() override;

    void LogEvent(std::string eventName);
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void OnAdMobBannerFailed();
    void BannerLoaded();
    void RequestAdmobInterstitial();
    void ShowAdmobInterstitial();
    void RequestNativeAd();
    void ShowNativeAd();
    void DismissNativeAd();
    void RequestVideoAd();
    void RequestChartboost();
    void ShowChartboost();
    void ShowChartboost(bool showAlternateOnFail);
    void OnInterstitialFailed();

    bool isBannerFailed() const { return isBannerFailed_; }
    bool isBannerLoaded() const { return isBannerLoaded_; }

    // Starts the analytics service with collection off and ad personalisation refused. The
    // continuation runs on the service's own thread and touches nothing but the service.
    static void StartAnalytics(Analytics& analytics);

  private:
    void Init();

    bool isRequestedRewardedVideo_ = false;
    bool isBannerFailed_ = false;
    bool isBannerLoaded_ = false;
    int videoAdCount_ = 0;
};

}  // namespace vz
