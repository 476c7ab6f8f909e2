// The second network's rewarded-video button.
#include "game/ads/VendraAdsRewardedButton.h"

#include "engine/core/TypeRegistry.h"

namespace vz {

// Copies the scene's zoneId into an optional once, at start, so zone() is empty before then and
// does not follow later changes to the field.
VZ_REGISTER(VendraAdsRewardedButton, Component) {
    t.Field("zoneId", &VendraAdsRewardedButton::zoneId);
    t.Field("rewardQty", &VendraAdsRewardedButton::rewardQty);
    t.Operation("ShowAd", &VendraAdsRewardedButton::ShowAd);
}

void VendraAdsRewardedButton::Start() {
    if (zoneId.empty()) {
        zone_.reset();
    } else {
        zone_ = zoneId;
    }
}

void VendraAdsRewardedButton::ShowAd() {}

}  // namespace vz
