// The ad network script on the persistent "AdsManager" object: applies the child-directed
// request configuration that holds for every ad of the game, starts the network, and owns one
// wrapper per format, to which its operations forward.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/NativeAdScript.h"

namespace vz {

class Banner;
class Interstitial;
class RewardedVideo;
class RewardedInter;

class AdNetworkScript : public Component {
    VZ_COMPONENT(AdNetworkScript)
  public:
    // The one test device this build asks ads for.
    static constexpr const char* kTestDeviceId = "3F1A9C0E5B7D42A8B6C4E2F0D9A7B5C3";

    // Scene-set unit identifiers.
    std::string appID;
    std::string bannerID;
    std::string interID;
    std::string nativeAdID;
    std::string videoID;
    std::string rewardedInterID;

    AdNetworkScript();
    ~AdNetworkScript() override;
    void Start() override;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerLoaded() const;
    void RequestInterstitial();
    void ShowInterstitial();
    bool IsInterLoaded() const;
    void RequestNativeAd();
    void ShowNativeAd();
    void DismissNativeAd();
    bool IsNativeAdLoaded() const;
    void RequestRewardedVideo();
    void ShowRewardedVideo();
    void ShowVideoAd(GameObject* sender);
    bool IsVideoAdLoaded() const;
    void RequestRewardedInter();
    void ShowRewardedInter(GameObject* sender);
    bool IsAdLoaded() const;

    // Before Start: none.
    RewardedVideo* rewardedVideo() const { return rewardedVideo_.get(); }
    NativeAdScript* nativeAd() const { return nativeAd_.Get(); }

  private:
    static void HandleInitCompleteAction(const std::string& initstatus);
    void DropRetiredSettings();

    std::shared_ptr<Banner> banner_;
    std::shared_ptr<Interstitial> interstitial_;
    std::shared_ptr<RewardedVideo> rewardedVideo_;
    std::shared_ptr<RewardedInter> rewardedInter_;
    Ref<NativeAdScript> nativeAd_;
    Ref<GameObject> callSender;
};

}  // namespace vz
