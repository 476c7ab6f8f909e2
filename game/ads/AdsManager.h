// The one facade through which scenes ask for advertising, on the persistent "AdsManager"
// object, and the place where the analytics service is started. The scene operations are
// accepted at any time and do nothing: no part of the game shows an ad to the child. The
// rewarded paths (the ad network's video with the second network as fallback, the rewarded
// interstitial) are here for callers that offer a reward, and the banner, once one has been
// asked for, comes back after every scene load but the loading scene's.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/Country.h"

namespace vz {

class Analytics;
class AdNetworkScript;
class VendraAdsScript;
struct WebResult;

class AdsManager : public Component {
    VZ_COMPONENT(AdsManager)
  public:
    // The run's ads manager: the one on the object "AdsManager", or null when there is none.
    static AdsManager* Find(World& world);

    void Awake() override;

    void LogEvent(const std::string& eventName);
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void OnBannerFailed();
    void BannerLoaded();
    void RequestInterstitial();
    void ShowInterstitial();
    void RequestNativeAd();
    void ShowNativeAd();
    void DismissNativeAd();
    void RequestVideoAd();
    void RequestChartboost();
    void ShowChartboost();
    void ShowChartboost(bool showAlternateOnFail);
    void OnInterstitialFailed();

    // --- the rewarded paths
    void ShowRewardedInterstitial(std::function<void()> onSuccessEvent);
    bool IsNativeAdLoaded() const;
    void ShowVideoAd();
    void ShowRewardedVideoAd(std::function<void()> onSuccessEvent);
    void ShowRewardedVideoAd(std::function<void()> onSuccessEvent, bool showToast);
    void ShowVendraAd(GameObject* caller, bool isRewarded);
    void ShowVendraAd(std::function<void()> onSuccessEvent, bool isRewarded);
    // The reward message "CallBackMethod": runs the stored callback, which stays stored.
    void CallBackMethod(bool isSuccess);
    bool IsVendraAdAvailabe() const;
    void ShowAd();
    void DummyCallback();

    // Asks the geolocation service where we are, off the frame; the reply is read in a later
    // frame update. Then the start-up runs again.
    void DetectCountry();
    void DetectCountry(const std::string& url, double timeout);

    AdNetworkScript* network() const;
    const Country& country() const { return country_; }
    int videoAdCount() const { return videoAdCount_; }

    bool isBannerFailed() const { return isBannerFailed_; }
    bool isBannerLoaded() const { return isBannerLoaded_; }

    // Starts the analytics service with collection off and ad personalisation refused. The
    // continuation runs on the service's own thread and touches nothing but the service.
    static void StartAnalytics(Analytics& analytics);

  private:
    void Init();
    void OnSceneLoaded(const std::string& scene);
    void CountryAnswered(const CountryAnswer& answer);

    Ref<AdNetworkScript> network_;
    Ref<VendraAdsScript> vendraAd_;
    Country country_;
    Ref<GameObject> callSender_;
    std::function<void()> onVideoSuccessEvent_;

    bool isRequestedRewardedVideo_ = false;
    bool isBannerFailed_ = false;
    bool isBannerLoaded_ = false;
    int videoAdCount_ = 0;
};

}  // namespace vz
