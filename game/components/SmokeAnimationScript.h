// A puff of smoke: the object's picture rises, grows and fades in and out, again and again,
// with a random pause between puffs. Nothing stops it; hide its object to hide the puffs.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace vz {

class SmokeAnimationScript : public Component {
    VZ_COMPONENT(SmokeAnimationScript)
  public:
    float yPosFrom = -1;  // local y a puff starts at; -1: the object's own y on start
    float yPosTo = 0;
    glm::vec3 scaleFrom{0.4f};
    glm::vec3 scaleTo{1};
    float startDelay = 0;
    int delayMin = 0;  // the random pause, in whole seconds, from delayMin up to delayMax
    int delayMax = 0;  // excluded

    static constexpr float kRiseTime = 3.5f;
    static constexpr float kFadeInTime = 1.5f;
    static constexpr float kHoldTime = 0.4f;
    static constexpr float kFadeOutTime = 1.8f;

    void Start() override;

    // The seconds from one puff to the next for a pause of `pause` seconds: the rise plus two
    // seconds more, cut down to whole seconds (never less than one).
    static int PuffInterval(int pause);

  private:
    void SmokeAnimation();
};

}  // namespace vz
