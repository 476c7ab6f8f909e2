// The second video network, which the ads manager falls back to when the first has no
// rewarded video. This build carries no such network, so it never has an ad.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace vz {

class VendraAdsScript : public Component {
    VZ_COMPONENT(VendraAdsScript)
  public:
    std::string zoneId;  // scene-set

    void ShowAd(GameObject* sender, bool showRewardedVideo);
    bool IsAdAvailable() const { return false; }

  private:
    std::string iosGameId;
    std::string androidGameId;
    bool enableTestMode = false;
    Ref<GameObject> callSender;
};

}  // namespace vz
