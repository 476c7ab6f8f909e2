// A finished food on show: its items bounce in one after another when the scene's content
// asks, and the next press files the food away under the scene's "Done Items" with a name of
// its own. The next button leads to a new round.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace vz {

class AdsManager;
class SettingsButton;
class Sfx;

class DressingScene : public Component {
    VZ_COMPONENT(DressingScene)
  public:
    Ref<GameObject> food;
    std::string foodName;
    Ref<Transform> items;  // each child bounces in
    Ref<SettingsButton> settingsButton;
    // When the items bounce in, in seconds after the scene starts; negative: only when the
    // content calls AnimateItems.
    float animateItemsAfter = -1;

    void Start() override;

    void AnimateItems();
    void OnNextClick();

  private:
    Ref<Sfx> sfx;
    Ref<AdsManager> adsManager;
};

}  // namespace vz
