// The main menu: makes the run's persistent music player and ads manager on the first visit,
// shows the music and sound switches as stored, and offers play, the album and rate (the
// more-games button carries its own MoreGamesScript).
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace vz {

class Image;
class Sfx;
class AdsManager;
class AudioSource;
class DialogsScript;

class MainMenuScene : public Component {
    VZ_COMPONENT(MainMenuScene)
  public:
    Ref<RectTransform> stars;
    Ref<Image> music;
    std::shared_ptr<Sprite> musicOnSprite, musicOffSprite;
    Ref<Image> sound;
    std::shared_ptr<Sprite> soundOnSprite, soundOffSprite;
    Ref<DialogsScript> dialogs;
    std::shared_ptr<AudioClip> mmMusic;
    Sfx* sfx = nullptr;                // found on start
    AdsManager* adsManager = nullptr;  // the persistent one, found or made on start
    AudioSource* gameMusic = nullptr;  // the persistent music player's source

    void Start() override;

    void PlayClicked();
    void RateClicked();
    void AlbumClicked();
    void MusicClicked();
    void SoundClicked();
    void ShowRateDialog();

  private:
    void FindOrMakeMusic();
    void FindOrMakeAdsManager();
    void ClickSound();
};

}  // namespace vz
