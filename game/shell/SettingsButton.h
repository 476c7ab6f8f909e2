// The settings button of a play scene: its menu slides out from under it (two buttons
// sideways, the rest downward) and back; it carries the menu's handlers (home, restart, camera,
// rate, like page, music, sound), owns the scene's next and back buttons with the scenes they
// lead to, and the black cover that fades out as the scene opens and covers it as the player
// moves on.
//
// Its children, in sibling order: the menu buttons, then three that the menu never touches.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/ui/Sprite.h"

namespace vz {

class AudioSource;
class DialogsScript;
class Image;
class ParticleSystem;
class ScreenShotScript;
class Sfx;

class SettingsButton : public Component {
    VZ_COMPONENT(SettingsButton)
  public:
    float xFactor = 100;  // sideways step of the menu, canvas units
    float yFactor = 100;  // downward step
    Ref<Image> settingsButtonImage;
    std::shared_ptr<Sprite> settingsPressedSprite;   // while the menu is open
    std::shared_ptr<Sprite> settingsDisabledSprite;  // after it has closed, until it can be pressed
    Ref<Image> music;
    std::shared_ptr<Sprite> musicOnSprite, musicOffSprite;
    Ref<Image> sound;
    std::shared_ptr<Sprite> soundOnSprite, soundOffSprite;
    Ref<GameObject> nextButton;
    Ref<GameObject> backButton;
    Ref<DialogsScript> dialogs;
    Ref<ScreenShotScript> screenShot;
    Ref<ParticleSystem> successParticles;
    std::shared_ptr<AudioClip> applauseSound;
    Ref<GameObject> blackBg;
    EventList additionalEventOnNextClick;
    EventList additionalEventOnBackClick;
    bool canClick = true;  // false while the menu moves
    bool isMenuOpen = false;
    Sfx* sfx = nullptr;  // found on start
    std::string prevScene;
    std::string nextScene;
    Ref<AudioSource> gameMusic;  // the persistent music player's, when there is one
    // What the open menu's column would lie over (a scene's own buttons by the settings
    // button): it slides off the stage while the menu is open, so no tap meant for one lands
    // on the other.
    std::vector<Ref<RectTransform>> makeWay;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

    // Bound to buttons.
    void SettingsClicked();
    void HomeClicked();
    void RestartClicked();
    void CameraClicked();
    void RateClicked();
    void LikeClicked();
    void MusicClicked();
    void SoundClicked();
    void NextClicked();
    void BackClicked();

    // For scene controllers.
    void ShowNextButton(const std::string& scene, bool doAnimate);
    void ShowNextButton(const std::string& scene, bool doAnimate, bool playVoiceOver);
    void ShowBackButton(const std::string& scene);
    void HideNextButton();
    void HideBackButton();
    void HideButton(GameObject* btn);
    void ActiveSettingsButton();

  private:
    Routine EnableClick(float seconds);
    void ShowGear();
    void ClickSound();
    // The click, labelled for the log, then the dialog; a warning naming `what` without one.
    void OpenDialog(const char* label, void (DialogsScript::*open)(), const char* what);
    void Celebrate();
    void HideBanner();
    void PlaceNextButton();

    std::shared_ptr<Sprite> settingsNormalSprite_;  // the gear as the scene shows it
    double clickGuardEnds_ = 0;                     // game time at which canClick comes back
    std::vector<float> madeWayFrom_;                // where each of makeWay stood
    glm::vec3 nextPlacedFrom_{0};  // where this button stood when the next button was placed
};

}  // namespace vz
