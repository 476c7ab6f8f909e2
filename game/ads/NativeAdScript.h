// Loads one native ad at a time and hands it to the native ad panel of the current scene.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/platform/AdNetwork.h"

namespace vz {

class NativeAdPanel;

class NativeAdScript : public Component {
    VZ_COMPONENT(NativeAdScript)
  public:
    void Init(std::string id);
    void LoadAd();
    void ShowAd();
    void DismissAd();
    bool IsAdLoaded() const { return isAdLoaded; }

    void OnDestroy() override;

  private:
    void RequestNativeAd();
    void HandleNativeAdLoaded(AdId ad);

    AdId adNative = 0;
    AdId loading_ = 0;
    bool isAdLoaded = false;
    bool canShow = false;
    std::string idNative;
    Ref<NativeAdPanel> nativeAdPanel;
};

}  // namespace vz
