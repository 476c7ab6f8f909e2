// The eating scene's controller, on the eating area: takes over the candy the child decorated
// ("Final Cotton Candy") into its layout, in its packet; the hand blinks beside it; every tap
// takes a bite where the finger is. The first bite unwraps it (the packet and its tie; the bow
// the child chose stays on the candy). Once bites cover nearly all of the candy it is eaten:
// the crumbs go, praise, applause, the next button to a new round and the final menu, and no
// more bites. Reloaded by the restart dialog there is no carried candy: one is made from the
// choices and dressed as the child decorated it.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace vz {

class AdsManager;
class BittenFood;
class Help;
class Image;
class SettingsButton;
class Sfx;
struct Template;

class EatingScene : public Component {
    VZ_COMPONENT(EatingScene)
  public:
    Ref<GameObject> eatNow;  // the prompt; its parent is the layer the candy moves into
    std::shared_ptr<Template> bite;
    Ref<Transform> candyRoot;  // the candy, once taken over
    Ref<GameObject> finalParticles;
    std::shared_ptr<AudioClip> biteSound;
    Ref<Sfx> sfx;
    Ref<Help> help;
    Ref<SettingsButton> settingsButton;
    // What a bite shows through: the scene's background picture.
    Ref<Image> background;
    // The candy made when none was carried in.
    std::shared_ptr<Template> candyTemplate;
    Ref<GameObject> finalMenu;  // shown once the candy is eaten
    std::shared_ptr<AudioClip> applauseSound;
    // The share of the candy (its pictures where they are really there) under bites at which
    // it is eaten; the crumbs left then go with the last bite.
    float eatenShare = 0.9f;

    void Start() override;

    // Bound to a press on the eating area: one bite at the pointer.
    void Bite(const PointerEvent& e);
    void OnNextClick() {}

    bool isEaten() const { return isEaten_; }
    BittenFood* bites() const { return bites_.Get(); }

  private:
    void SetupCandy();
    Transform* MakeCandy(Transform& layer);
    void ShowParticles();
    void ShowNextButton();
    void DoneEating();
    void TakeTheCrumbs();

    Ref<GameObject> packet;  // with its tie
    Ref<AdsManager> adsManager;
    Ref<BittenFood> bites_;
    bool isEaten_ = false;
};

}  // namespace vz
