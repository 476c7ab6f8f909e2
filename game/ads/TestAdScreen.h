// Draws the desktop test network's ads over the game: its banner at the top of the screen and
// its full-screen ads with their format, a countdown and then a close button. It sits on the
// persistent "AdsManager" object, on a canvas above every scene's.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/AdNetwork.h"

namespace vz {

class Text;

class TestAdScreen : public Component {
    VZ_COMPONENT(TestAdScreen)
  public:
    // Scene-set.
    Ref<GameObject> bannerPanel;
    Ref<Text> bannerLabel;
    Ref<GameObject> fullScreenPanel;
    Ref<Text> formatLabel;
    Ref<Text> countdownLabel;
    Ref<GameObject> closeButton;
    float closeAfter = 3;  // seconds before a full-screen ad can be closed, as a video runs

    void Update() override;
    void CloseClicked();
    void AdClicked();

  private:
    AdId shownAd_ = 0;
    double shownAt_ = 0;
};

}  // namespace vz
