// The second video network.
#include "game/ads/VendraAdsScript.h"

#include "engine/core/TypeRegistry.h"

namespace vz {

VZ_REGISTER(VendraAdsScript, Component) {
    t.Field("zoneId", &VendraAdsScript::zoneId);
}

void VendraAdsScript::ShowAd(GameObject*, bool) {}

}  // namespace vz
