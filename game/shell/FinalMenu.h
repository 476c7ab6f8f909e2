// The panel shown when play is over: home, like page, camera and rate, each doing exactly what
// the same entry of the settings menu does. The camera keeps the panel out of the photo too,
// and brings it back when the preview closes, as the settings button comes back.
#pragma once

#include "engine/core/Component.h"

namespace vz {

class SettingsButton;

class FinalMenu : public Component {
    VZ_COMPONENT(FinalMenu)
  public:
    Ref<GameObject> menu;  // the panel's visible content
    Ref<SettingsButton> settingsButton;

    void HomeClicked();
    void LikeClicked();
    void CameraClicked();
    void RateClicked();

  private:
    void ShowMenu();
};

}  // namespace vz
