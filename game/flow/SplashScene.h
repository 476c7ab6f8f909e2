// The first scene of the run: sets the frame rate, plays the mascot logo with three bounce
// sounds and three blinks, and goes on to the main menu 3.85 s after it started, whatever the
// player does meanwhile.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace vz {

class Animator;
class Sfx;

class SplashScene : public Component {
    VZ_COMPONENT(SplashScene)
  public:
    Ref<Animator> logo;
    Ref<Animator> logoShadow;
    Ref<GameObject> eyes;  // the closed-eyes picture, shown during a blink
    std::shared_ptr<AudioClip> bounceSound;
    std::shared_ptr<AudioClip> blinkSound;
    Sfx* sfx = nullptr;  // the "Sfx" object's, found on start
    int blinkCount = 0;

    void Awake() override;
    void Start() override;

    void StopAnimation();  // the logo keeps its last pose
    void ReplaceScene();   // "MainMenuScene", directly

  private:
    Routine PlayBounceSound();
    Routine BlinkEyes(float delay);
};

}  // namespace vz
