// The developer's ad test panel: each button runs one path of the ad layer against the
// network, so every format can be loaded and shown by hand. It is reached with --scene only.
#pragma once

#include "engine/core/Component.h"

namespace vz {

class AdsManager;

class TestScript : public Component {
    VZ_COMPONENT(TestScript)
  public:
    Ref<AdsManager> adsManager;  // scene-set

    void Start() override;
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewardedVideo();
    void ShowRewardedVideo();
    void LoadRewardedInter();
    void ShowRewardedInter();
    void LoadNativeAd();
    void ShowNativeAd();
    void DismissNativeAd();
    void ShowVideAd();
    void DetectCountry();
    void ToggleFill();

  private:
    void Rewarded();
};

}  // namespace vz
