// A rewarded-video button of the second network; with no such network in this build it does
// nothing when pressed.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace vz {

class VendraAdsRewardedButton : public Component {
    VZ_COMPONENT(VendraAdsRewardedButton)
  public:
    std::string zoneId;  // scene-set: the network's placement for this button
    int rewardQty = 250;

    void Start() override;
    void ShowAd();

    // The placement after start: none when the scene gave an empty one.
    const std::optional<std::string>& zone() const { return zone_; }

  private:
    std::optional<std::string> zone_;
};

}  // namespace vz
