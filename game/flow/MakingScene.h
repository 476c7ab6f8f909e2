// The making scene's controller, on "SceneManager": the bowl slides in and the hand shows where
// to carry it; the bowl pours its sugar into the machine; the player switches the machine on;
// the candy forms and the stick swings into place; carried into the machine, the stick winds
// the candy on with every move of the finger until it is full size; then the next button
// offers "Decoration Scene". The pictures follow the player's three choices.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Material.h"
#include "engine/ui/PictureForesight.h"
#include "game/components/ItemListener.h"

namespace vz {

class AudioSource;
class Help;
class Image;
class Item;
class ParticleSystem;
class SettingsButton;
class Sfx;
class Sprite;

class MakingScene : public Component, public ItemListener, public ForeseesPictures {
    VZ_COMPONENT(MakingScene)
  public:
    Ref<Transform> bowl;  // the item "Bowl"
    Ref<Image> bowlSugarImage;
    Ref<GameObject> stick;  // the item "Candy Stick"
    Ref<GameObject> candyInStick;
    Ref<GameObject> sugarInMachine;
    Ref<GameObject> candyInMachine;
    std::shared_ptr<Material> sparkleMaterial;
    Ref<GameObject> onButton;
    Ref<GameObject> offButton;
    Ref<GameObject> lid;    // scene-set; nothing uses it
    Ref<GameObject> frame;  // the machine, its animator running while it is on
    Ref<SettingsButton> settingButton;
    Ref<RectTransform> rectTransform;  // the stick follows the finger in its space while winding
    Ref<Sfx> sfx;
    std::shared_ptr<AudioClip> itemPick, itemRelease, itemIn, itemOut;
    std::shared_ptr<AudioClip> switchSound, candyMachine, sugarPourSound, completeSound;
    Ref<Help> help;
    Ref<ParticleSystem> completeParticles;
    // A picture of the stick that the hand carries in its hint (a child of the hand).
    Ref<GameObject> stickHint;
    // Where the stick stands in the machine, behind its front: it winds and ends there.
    Ref<Transform> stickSlot;
    // Shown only while the machine runs: its smoke, the crystals tumbling in its pan.
    std::vector<Ref<GameObject>> whileRunning;

    void Start() override;
    // Keeps what waits out of view when the window changes shape (a desktop window maximised).
    void Update() override;

    // What the items tell (also operations by these names, for scene files).
    void SetSelectedItem(Item* item) override;
    void ItemReleased(Item* item) override;
    void ItemOnTriggerEnter(GameObject* interactWith) override;
    void ItemOnTriggerExit(GameObject* interactWith) override;

    // Bound in the scene. The stick's drags come with their pointer event (this object takes
    // no pointer of its own); its release does nothing here.
    using Component::OnPointerUp;
    void OnMachine();
    void OffMachine();
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp();

    // The steps.
    void SetupItems();
    // The pictures of the player's choices, as SetupItems shows them.
    void ForeseePictures(PictureForesight& foresight) const override;
    void ShowBowlHelp();
    void ShowButtonHelp();
    void PutSugar();
    void DoneMaking();

    AudioSource* machineSoundSource() const;
    Item* selectedItem() const;
    bool isScale() const { return isScale_; }
    bool isDone() const { return isDone_; }

  private:
    // Each image that the choices dress, and the sprite it gets (null: missing, and said so).
    std::vector<std::pair<Image*, std::shared_ptr<Sprite>>> ChosenPictures() const;
    void FlipCandyInMachine();
    void ShowStickHelp();
    void ShowHelp(glm::vec3 fromPos, const Transform& to, glm::vec3 fromOffset, glm::vec3 toOffset);
    void ShowNextButton();
    void Pour();
    void ShowStickCarryHelp();
    void StandStickInMachine();
    void StopMotion();
    void LockSwitches();
    void ShowRunning(bool running);

    Ref<AudioSource> machineSoundSource_;
    Ref<Item> selectedItem_;
    bool isScale_ = false;
    float parkedForWidth_ = 0;  // the canvas width the waiting objects were parked for
    bool bowlAway_ = true;      // out of view: before it slides in, and once it has slid away
    // Its slide out after the pour, aimed at the edge of the window as it was when it began.
    Tween bowlLeaving_;
    bool machineOn_ = false;   // switched on at least once: the stick may be taken and wound
    bool stickReady_ = false;  // the stick has swung into place: its hint may show
    bool isDone_ = false;      // the candy is finished: the machine takes no more presses
    glm::vec2 stickHome_{0};   // anchored place of the stick once it has swung in
};

}  // namespace vz
