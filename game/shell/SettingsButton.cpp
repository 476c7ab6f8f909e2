// The settings button: the sliding menu, its handlers, the next and back buttons, the cover.
#include "game/shell/SettingsButton.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Stage.h"
#include "game/ads/AdsManager.h"
#include "game/shell/DialogsScript.h"
#include "game/shell/LinkOut.h"
#include "game/shell/ScreenShotScript.h"
#include "game/shell/Sfx.h"
#include "game/shell/SoundSwitches.h"
#include "game/state/Constants.h"
#include "game/state/GameConfig.h"
#include "game/state/Names.h"

namespace vz {

VZ_REGISTER(SettingsButton, Component) {
    t.Field("xFactor", &SettingsButton::xFactor);
    t.Field("yFactor", &SettingsButton::yFactor);
    t.Field("settingsButtonImage", &SettingsButton::settingsButtonImage);
    t.Field("settingsPressedSprite", &SettingsButton::settingsPressedSprite);
    t.Field("settingsDisabledSprite", &SettingsButton::settingsDisabledSprite);
    t.Field("music", &SettingsButton::music);
    t.Field("musicOnSprite", &SettingsButton::musicOnSprite);
    t.Field("musicOffSprite", &SettingsButton::musicOffSprite);
    t.Field("sound", &SettingsButton::sound);
    t.Field("soundOnSprite", &SettingsButton::soundOnSprite);
    t.Field("soundOffSprite", &SettingsButton::soundOffSprite);
    t.Field("nextButton", &SettingsButton::nextButton);
    t.Field("backButton", &SettingsButton::backButton);
    t.Field("dialogs", &SettingsButton::dialogs);
    t.Field("screenShot", &SettingsButton::screenShot);
    t.Field("successParticles", &SettingsButton::successParticles);
    t.Field("applaudeSound", &SettingsButton::applauseSound);
    t.Field("blackBg", &SettingsButton::blackBg);
    t.Field("additionalEventOnNextClick", &SettingsButton::additionalEventOnNextClick);
    t.Field("additionalEventOnBackClick", &SettingsButton::additionalEventOnBackClick);
    t.Field("makeWay", &SettingsButton::makeWay);
    t.Field("prevScene", &SettingsButton::prevScene);
    t.Operation("SettingsClicked", &SettingsButton::SettingsClicked);
    t.Operation("HomeClicked", &SettingsButton::HomeClicked);
    t.Operation("RestartClicked", &SettingsButton::RestartClicked);
    t.Operation("CamerClicked", &SettingsButton::CameraClicked);
    t.Operation("RateClicked", &SettingsButton::RateClicked);
    t.Operation("FBLikeClicked", &SettingsButton::LikeClicked);
    t.Operation("MusicClicked", &SettingsButton::MusicClicked);
    t.Operation("SoundClicked", &SettingsButton::SoundClicked);
    t.Operation("NextClicked", &SettingsButton::NextClicked);
    t.Operation("BackClicked", &SettingsButton::BackClicked);
    t.Operation("ShowBackButton", &SettingsButton::ShowBackButton);
    t.Operation("HideNextButton", &SettingsButton::HideNextButton);
    t.Operation("HideBackButton", &SettingsButton::HideBackButton);
    t.Operation("HideButton", &SettingsButton::HideButton);
    t.Operation("ActiveSettingsButton", &SettingsButton::ActiveSettingsButton);
}

namespace {
constexpr int kUntouchedChildren = 3;  // the last children: never moved by the menu
constexpr float kMenuMove = 0.25f;
// Longer than kMenuMove (0.4 against 0.25), so the slides are over before the next press:
// SettingsClicked works out its targets from where the children stand, and a press in mid-slide
// would send them to the wrong places.
constexpr float kClickGuard = 0.4f;
constexpr float kFadeIn = 0.5f;
}  // namespace

void SettingsButton::Awake() {
    // Taken before ShowGear first swaps the sprite, as this is the only record of the gear's
    // normal look.
    if (settingsButtonImage) settingsNormalSprite_ = settingsButtonImage->sprite;
    if (backButton) backButton->SetActive(false);
    if (nextButton) nextButton->SetActive(false);
    if (!blackBg) return;
    blackBg->SetActive(true);
    const Ref<GameObject> cover = blackBg;
    Tween::Alpha(*blackBg, 0, kFadeIn).OnComplete([cover] {
        GameObject* bg = cover.Get();
        if (!bg) return;
        bg->SetActive(false);
        // Opaque again, so the next press covers the scene at once.
        if (auto* image = bg->GetComponent<Image>()) image->SetColor(Color::White());
    });
}

// Hidden while its click guard waited (the camera hides it), the guard's routine went with it:
// the wait goes on from where it was.
void SettingsButton::OnEnable() {
    // True on the first enable, so nothing starts then. Otherwise, with a guard ending at 10.4,
    // coming back at 10.1 waits 0.3 more, and coming back at 12 clamps the wait to 0.
    if (canClick) return;
    const double left = clickGuardEnds_ - world().time().time;
    StartCoroutine(EnableClick(float(std::max(0.0, left))));
}

void SettingsButton::Start() {
    sfx = Sfx::Find(world());
    if (!sfx)
        Log::Warning(Cat("settings button \"", gameObject().name(), "\": no \"Sfx\" in the scene"));
    ShowSwitchAsStored(world(), StoredKey::kMusicOff, music.Get(), musicOffSprite);
    ShowSwitchAsStored(world(), StoredKey::kSoundOff, sound.Get(), soundOffSprite);
    PlaceNextButton();
    if (GameObject* musicObject = world().Find(ObjectName::kMusic)) {
        gameMusic = musicObject->GetComponent<AudioSource>();
    }
}

void SettingsButton::ClickSound() {
    if (sfx) sfx->PlayButtonSound();
}

// ---------------------------------------------------------------- the menu

void SettingsButton::SettingsClicked() {
    if (!canClick) return;
    ClickSound();
    canClick = false;
    float xStep = xFactor, yStep = yFactor;
    Transform& self = transform();
    const int menuButtons = self.childCount() - kUntouchedChildren;
    for (int i = 0; i < menuButtons; ++i) {
        Transform& child = *self.GetChild(i);
        child.gameObject().SetActive(true);
        const glm::vec3 p = child.localPosition();
        const bool sideways = i < 2;
        // Closing goes back by the same offsets that opening went out by.
        const float sign = isMenuOpen ? -1.0f : 1.0f;
        Tween move;
        if (sideways) {
            move = Tween::MoveTo(child, {p.x + sign * xStep, p.y, p.z}, kMenuMove, Space::Local,
                                 Axes::X);
            xStep += xFactor;
        } else {
            move = Tween::MoveTo(child, {p.x, p.y - sign * yStep, p.z}, kMenuMove, Space::Local,
                                 Axes::Y);
            yStep += yFactor;
        }
        if (isMenuOpen) {
            move.SetEase(Ease::InBack)
                .OnCompleteCall(gameObject(), "HideButton", Value(&child.gameObject()));
        } else {
            move.SetEase(Ease::OutBack);
        }
    }
    // The back button moves out of the way of the downward column, and back.
    if (backButton) {
        const float column = yStep - yFactor + 6;
        Transform& back = backButton->transform();
        const glm::vec3 p = back.localPosition();
        const float y = isMenuOpen ? p.y + column : p.y - column;
        Tween::MoveTo(back, {p.x, y, p.z}, kMenuMove, Space::Local, Axes::Y)
            .SetEase(isMenuOpen ? Ease::InBack : Ease::OutBack);
    }
    // What the open menu would lie over leaves the stage to the left, and comes back after.
    // Away it is hidden, as the menu's own buttons are once closed: a control parked beyond
    // the window's edge is not one a finger, a keyboard or the bot should still find.
    for (size_t i = 0; i < makeWay.size(); ++i) {
        RectTransform* rect = makeWay[i].Get();
        if (!rect) continue;
        if (!isMenuOpen) {
            madeWayFrom_.resize(makeWay.size(), 0);
            madeWayFrom_[i] = rect->anchoredPosition().x;
            Tween::MoveAnchoredX(*rect, madeWayFrom_[i] + OffStageShiftX(*rect, StageSide::Left),
                                 kMenuMove)
                .SetEase(Ease::InBack)
                .OnCompleteCall(gameObject(), "HideButton", Value(&rect->gameObject()));
        } else if (i < madeWayFrom_.size()) {
            rect->gameObject().SetActive(true);
            Tween::MoveAnchoredX(*rect, madeWayFrom_[i], kMenuMove).SetEase(Ease::OutBack);
        }
    }
    isMenuOpen = !isMenuOpen;
    ShowGear();
    clickGuardEnds_ = world().time().time + kClickGuard;
    StartCoroutine(EnableClick(kClickGuard));
}

Routine SettingsButton::EnableClick(float seconds) {
    co_await Wait(seconds);
    canClick = true;
    ShowGear();
}

// Pressed while the menu is open; closed, it looks switched off only while it cannot be pressed.
void SettingsButton::ShowGear() {
    if (!settingsButtonImage) return;
    if (isMenuOpen)
        settingsButtonImage->sprite = settingsPressedSprite;
    else
        settingsButtonImage->sprite =
            canClick && settingsNormalSprite_ ? settingsNormalSprite_ : settingsDisabledSprite;
}

void SettingsButton::HideButton(GameObject* btn) {
    if (btn) btn->SetActive(false);
}

// ---------------------------------------------------------------- the menu's buttons

void SettingsButton::OpenDialog(const char* label, void (DialogsScript::*open)(),
                                const char* what) {
    if (sfx) sfx->PlayButtonSound(label);
    if (dialogs)
        (dialogs.Get()->*open)();
    else
        Log::Warning(Cat("settings button: no dialogs for ", what));
}

void SettingsButton::HomeClicked() {
    OpenDialog("Home Clicked", &DialogsScript::ShowMainMenuDialog, "home");
}

void SettingsButton::RestartClicked() {
    OpenDialog("Restart Clicked", &DialogsScript::ShowRestartDialog, "restart");
}

void SettingsButton::RateClicked() {
    OpenDialog("Rate from Settings Clicked", &DialogsScript::RateClicked, "rate");
}

void SettingsButton::LikeClicked() {
    if (sfx) sfx->PlayButtonSound("FbLike Clicked");
    const std::string& page = GameConfig::For(world()).likePage;
    if (page.empty())
        Log::Warning("settings button: no like page in the game's settings");
    else
        LinkOut(world(), page);
}

void SettingsButton::CameraClicked() {
    if (sfx) sfx->PlayButtonSound("Camera from Settings Clicked");
    if (!screenShot) {
        Log::Warning("settings button: no screenshot panel in this scene");
        return;
    }
    screenShot->onCrossClicked.AddListener(IfAlive(this, &SettingsButton::ActiveSettingsButton));
    gameObject().SetActive(false);  // the button and its menu stay out of the picture
    screenShot->ScreenshotButtonClicked();
}

void SettingsButton::ActiveSettingsButton() {
    gameObject().SetActive(true);
}

void SettingsButton::MusicClicked() {
    ClickSound();  // before switching, so it is heard whenever effects are on
    FlipMusic(world(), music.Get(), musicOnSprite, musicOffSprite, gameMusic.Get());
}

void SettingsButton::SoundClicked() {
    FlipSound(world(), sound.Get(), soundOnSprite, soundOffSprite);
    ClickSound();  // after switching: heard only when sound has just come on
}

// ---------------------------------------------------------------- next and back

void SettingsButton::HideBanner() {
    if (AdsManager* manager = AdsManager::Find(world())) manager->HideBanner();
}

void SettingsButton::Celebrate() {
    if (nextButton) {
        if (auto* attention = nextButton->GetComponent<TransformTween>()) attention->Play();
    }
    if (successParticles) {
        successParticles->gameObject().SetActive(true);
        successParticles->Play();
    }
    if (sfx) sfx->PlaySoundEffectOnNewSource(applauseSound, false);
}

// Across from this button, in the other top corner of the window as it is now (it may have
// changed shape since the scene began).
void SettingsButton::PlaceNextButton() {
    if (!nextButton) return;
    const glm::vec3 p = transform().position();
    nextPlacedFrom_ = p;
    nextButton->transform().SetPosition({-p.x, p.y, p.z});
}

// This button keeps its corner by its anchors when the window changes shape; the next button
// only mirrors it, so it follows here, after the frame's layout and before the frame is drawn.
// Otherwise a window made narrower leaves it beyond the edge, and the child's way on with it.
void SettingsButton::LateUpdate() {
    if (nextButton && nextButton->activeSelf() && transform().position() != nextPlacedFrom_)
        PlaceNextButton();
}

void SettingsButton::ShowNextButton(const std::string& scene, bool doAnimate) {
    nextScene = scene;
    PlaceNextButton();
    if (nextButton) nextButton->SetActive(true);
    HideBanner();
    if (doAnimate) Celebrate();
}

void SettingsButton::ShowNextButton(const std::string& scene, bool doAnimate, bool playVoiceOver) {
    HideBanner();
    nextScene = scene;
    PlaceNextButton();
    if (nextButton) nextButton->SetActive(true);
    // playVoiceOver counts only together with doAnimate: without the celebration the method ends
    // before the voice is reached.
    if (!doAnimate) return;
    Celebrate();
    if (playVoiceOver && sfx) sfx->PlayVoiceOver();
}

void SettingsButton::ShowBackButton(const std::string& scene) {
    prevScene = scene;
    if (backButton) backButton->SetActive(true);
}

void SettingsButton::HideNextButton() {
    if (nextButton) nextButton->SetActive(false);
}

void SettingsButton::HideBackButton() {
    if (backButton) backButton->SetActive(false);
}

void SettingsButton::NextClicked() {
    if (successParticles) successParticles->gameObject().SetActive(false);
    ClickSound();
    if (blackBg) blackBg->SetActive(true);
    // Listeners run before nextScene is read, so one that calls ShowNextButton can still change
    // where this leads.
    additionalEventOnNextClick.Invoke();
    RouteThroughLoading(world(), nextScene);
}

void SettingsButton::BackClicked() {
    ClickSound();
    // These run even when there is no scene to go back to, and before prevScene is tested, so a
    // listener may still set it through ShowBackButton.
    additionalEventOnBackClick.Invoke();
    if (prevScene.empty()) {
        Log::Warning("settings button: back pressed, but no scene to go back to was given");
        return;
    }
    world().LoadScene(prevScene);
}

}  // namespace vz
