// The main menu controller.
#include "game/flow/MainMenuScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/shell/DialogsScript.h"
#include "game/shell/Sfx.h"
#include "game/shell/SoundSwitches.h"
#include "game/state/Constants.h"
#include "game/state/Names.h"

namespace vz {

// Runs the menu screen: Start brings the scene into line with the stored settings and secures the
// two objects that outlive scene changes, and the click handlers then work on what it found. The
// raw pointers sfx, adsManager and gameMusic are filled only from Start, so the handlers count on
// it having run. Play leaves by way of the loading scene, while the album is loaded directly. The
// rate dialog can be reached by a click or by a delayed call that Start makes by name.
VZ_REGISTER(MainMenuScene, Component) {
    t.Field("stars", &MainMenuScene::stars);
    t.Field("music", &MainMenuScene::music);
    t.Field("musicOnSprite", &MainMenuScene::musicOnSprite);
    t.Field("musicOffSprite", &MainMenuScene::musicOffSprite);
    t.Field("sound", &MainMenuScene::sound);
    t.Field("soundOnSprite", &MainMenuScene::soundOnSprite);
    t.Field("soundOffSprite", &MainMenuScene::soundOffSprite);
    t.Field("dialogs", &MainMenuScene::dialogs);
    t.Field("mmMusic", &MainMenuScene::mmMusic);
    t.Operation("PlayClicked", &MainMenuScene::PlayClicked);
    t.Operation("RateClicked", &MainMenuScene::RateClicked);
    t.Operation("AlbumClicked", &MainMenuScene::AlbumClicked);
    t.Operation("MusicClicked", &MainMenuScene::MusicClicked);
    t.Operation("SoundClicked", &MainMenuScene::SoundClicked);
    t.Operation("ShowRateDialog", &MainMenuScene::ShowRateDialog);
}

void MainMenuScene::Start() {
    Settings& settings = world().settings();
    world().time().targetFrameRate = 60;
    sfx = Sfx::Find(world());
    ShowSwitchAsStored(world(), StoredKey::kMusicOff, music.Get(), musicOffSprite);
    ShowSwitchAsStored(world(), StoredKey::kSoundOff, sound.Get(), soundOffSprite);
    // EatingScene looks for a candy under this same name and takes it over before it would make
    // one, so one left from an earlier round must not outlive the menu.
    if (GameObject* candy = world().Find(ObjectName::kFinalCottonCandy)) Object::Destroy(candy);
    FindOrMakeMusic();
    // Has to come before the check below, which shows its ad through the adsManager set here.
    FindOrMakeAdsManager();
    // No scene stores 1 here yet; the path stays ready for a return from play that should.
    if (settings.GetInt(StoredKey::kFromGamePlay) == 1) {
        if (adsManager) adsManager->ShowInterstitial();
        Invoke("ShowRateDialog", 2);
    }
    // Cleared on every visit, after it was read, so a stored 1 brings the ad and the rate dialog
    // once only.
    settings.SetInt(StoredKey::kFromGamePlay, 0);
}

// The player is found by tag, not by the name it is given here. When one exists, the whole making
// branch is skipped, so coming back to the menu does not start the music again.
void MainMenuScene::FindOrMakeMusic() {
    GameObject* player = world().FindWithTag(Tag::kMusic);
    if (!player) {
        player = world().Instantiate(TemplatePath::kMusic);
        if (!player) return;  // logged by the loader
        player->DontDestroyOnLoad();
        player->SetName(ObjectName::kMusic);
        // Made even with music off, so the switch can start it later; only started when on.
        auto* source = player->GetComponent<AudioSource>();
        // The key holds an off flag: 0 starts the music, any other value leaves the new player
        // silent.
        if (source && world().settings().GetInt(StoredKey::kMusicOff) == 0) source->Play();
    }
    gameMusic = player->GetComponent<AudioSource>();
    if (!gameMusic)
        Log::Warning(Cat("the music player \"", player->name(), "\" has no audio source"));
}

void MainMenuScene::FindOrMakeAdsManager() {
    GameObject* manager = world().Find(ObjectName::kAdsManager);
    if (!manager) {
        manager = world().Instantiate(TemplatePath::kAdsManager);
        if (!manager) return;
        manager->DontDestroyOnLoad();
        // The lookup above goes by this name, so without it a later visit could miss this manager
        // and make a second one.
        manager->SetName(ObjectName::kAdsManager);
    }
    adsManager = manager->GetComponent<AdsManager>();
}

void MainMenuScene::ClickSound() {
    if (sfx) sfx->PlayButtonSound();
}

void MainMenuScene::PlayClicked() {
    ClickSound();
    RouteThroughLoading(world(), SceneName::kFlavorSelection);
}

// The album opens at once: it is the child's own pictures, with nothing to load but them.
void MainMenuScene::AlbumClicked() {
    ClickSound();
    world().LoadScene(SceneName::kAlbum);
}

void MainMenuScene::RateClicked() {
    if (sfx) sfx->PlayButtonSound("Rate from Settings Clicked");
    if (dialogs) dialogs->RateClicked();
}

void MainMenuScene::MusicClicked() {
    ClickSound();
    FlipMusic(world(), music.Get(), musicOnSprite, musicOffSprite, gameMusic);
}

void MainMenuScene::SoundClicked() {
    FlipSound(world(), sound.Get(), soundOnSprite, soundOffSprite);
    ClickSound();  // heard only when sound was just switched on
}

// Called by its registered name from Start's delayed call; unlike RateClicked, it plays no button
// sound.
void MainMenuScene::ShowRateDialog() {
    if (dialogs) dialogs->ShowRateDialog();
}

}  // namespace vz
