// The scene every routed scene change passes through: a progress bar that fills for 4 s, then
// the scene named in the run's Constants (nextScene).
#pragma once

#include "engine/core/Component.h"

namespace vz {

class AdsManager;

class LoadingScene : public Component {
    VZ_COMPONENT(LoadingScene)
  public:
    Ref<GameObject> bar;               // slides along its local x to 0
    AdsManager* adsManager = nullptr;  // found on start; empty without the persistent manager

    static constexpr float kWait = 4.0f;
    // How long after the hand-over a scene change that did not happen counts as failed.
    static constexpr float kLoadGrace = 0.5f;

    void Start() override;
    void LoadScene();  // the hand-over, a delayed call by name
    void GoHomeIfStillHere();
};

}  // namespace vz
