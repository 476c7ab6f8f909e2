// The splash timeline.
#include "game/flow/SplashScene.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ScenePictures.h"
#include "game/shell/Sfx.h"
#include "game/state/Names.h"

namespace vz {

VZ_REGISTER(SplashScene, Component) {
    t.Field("logo", &SplashScene::logo);
    t.Field("logoShadow", &SplashScene::logoShadow);
    t.Field("eyes", &SplashScene::eyes);
    t.Field("bounceSound", &SplashScene::bounceSound);
    t.Field("blinkSound", &SplashScene::blinkSound);
    t.Operation("StopAnimation", &SplashScene::StopAnimation);
    t.Operation("ReplaceScene", &SplashScene::ReplaceScene);
}

void SplashScene::Awake() {
    world().time().targetFrameRate = 60;
    // Single touch needs no switch: the event system follows only the first finger.
}

void SplashScene::Start() {
    sfx = Sfx::Find(world());
    world().settings().SetInt(StoredKey::kFromGamePlay, 0);
    PrepareScene(world(), SceneName::kMainMenu);
    // The menu's play button goes there at once, with no pause of its own to prepare in: its
    // first frame reads its pictures from the disk cache, which on a first start ever has to
    // be filled now. Held meanwhile, they would only weigh on the menu.
    PrepareScene(world(), SceneName::kLoading, PictureReadiness::OnDisk);
    // So does the album's picture book.
    PrepareScene(world(), SceneName::kAlbum, PictureReadiness::OnDisk);
    Invoke("StopAnimation", 3.09f);
    StartCoroutine(PlayBounceSound());
    StartCoroutine(BlinkEyes(3.1f));
}

Routine SplashScene::PlayBounceSound() {
    co_await Wait(0.14);
    if (sfx) sfx->PlaySoundEffect(bounceSound);
    co_await Wait(0.93);
    if (sfx) sfx->PlaySoundEffect(bounceSound);
    co_await Wait(1.06);
    if (sfx) sfx->PlaySoundEffect(bounceSound);
}

void SplashScene::StopAnimation() {
    if (logo) logo->SetEnabled(false);
    if (logoShadow) logoShadow->SetEnabled(false);
}

Routine SplashScene::BlinkEyes(float delay) {
    co_await Wait(delay);
    if (eyes) eyes->SetActive(true);
    if (sfx) sfx->PlaySoundEffect(blinkSound);
    co_await Wait(0.1);
    if (eyes) eyes->SetActive(false);
    ++blinkCount;
    if (blinkCount > 2) {
        Invoke("ReplaceScene", 0.15f);
    } else {
        StartCoroutine(BlinkEyes(0.15f));
    }
}

void SplashScene::ReplaceScene() {
    world().LoadScene(SceneName::kMainMenu);
}

}  // namespace vz
