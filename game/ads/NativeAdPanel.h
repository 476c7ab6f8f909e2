// A native ad's panel in a scene: on the frame after an ad is handed over it fills its views
// from the ad's parts, registers them with the ad and comes on screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/AdNetwork.h"

namespace vz {

class RawImage;
class Text;

class NativeAdPanel : public Component {
    VZ_COMPONENT(NativeAdPanel)
  public:
    // Scene-set.
    Ref<GameObject> nativeAdPanel;  // inactive until an ad is filled in
    Ref<RawImage> adChoices;
    Ref<RawImage> adImage;
    Ref<RawImage> adIcon;
    Ref<Text> adHeadline;
    Ref<Text> adBodyText;
    Ref<Text> adAdvertiser;
    Ref<Text> adCallToAction;

    void SetupAd(AdId ad);
    void Update() override;

  private:
    AdId adNative = 0;
    bool canShow = false;
};

}  // namespace vz
