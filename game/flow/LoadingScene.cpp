// The loading scene controller.
#include "game/flow/LoadingScene.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScenePictures.h"
#include "game/ads/AdsManager.h"
#include "game/state/Constants.h"
#include "game/state/Names.h"

namespace vz {

VZ_REGISTER(LoadingScene, Component) {
    t.Field("bar", &LoadingScene::bar);
    t.Operation("LoadScene", &LoadingScene::LoadScene);
    t.Operation("GoHomeIfStillHere", &LoadingScene::GoHomeIfStillHere);
}

void LoadingScene::Start() {
    adsManager = AdsManager::Find(world());
    if (adsManager) {
        adsManager->HideBanner();
        adsManager->ShowNativeAd();
    }
    // The wait is time enough to make the next scene's pictures ready. This scene's own are
    // not kept for its next visit: its first frame reads them from the disk cache at once.
    PrepareScene(world(), Constants::For(world()).nextScene);
    if (bar) Tween::MoveLocalX(bar->transform(), 0, kWait).SetEase(Ease::Linear);
    Invoke("LoadScene", kWait);
}

void LoadingScene::LoadScene() {
    Constants& routing = Constants::For(world());
    if (adsManager) {
        adsManager->DismissNativeAd();
        // No scene change asks for this yet; the flag stays ready for one that should.
        if (routing.showAdOnLoad) adsManager->ShowInterstitial();
    }
    routing.showAdOnLoad = false;
    // A target that is not in the build would leave the child on a full bar for good: home
    // is always there.
    if (routing.nextScene.empty()) {
        Log::Error(
            Cat("loading: no scene to go on to (Constants::nextScene was never written); "
                "going home to \"",
                SceneName::kMainMenu, "\""));
    } else {
        Log::Info(Cat("loading: on to \"", routing.nextScene, "\""));
        if (world().LoadScene(routing.nextScene)) {
            // A scene in the build whose file is missing or broken leaves this scene running:
            // this call only comes if the change did not happen.
            Invoke("GoHomeIfStillHere", kLoadGrace);
            return;
        }
        Log::Error(Cat("loading: \"", routing.nextScene, "\" is not in the build; going home to \"",
                       SceneName::kMainMenu, "\""));
    }
    world().LoadScene(SceneName::kMainMenu);
}

void LoadingScene::GoHomeIfStillHere() {
    Log::Error(Cat("loading: \"", Constants::For(world()).nextScene,
                   "\" could not be loaded; going home to \"", SceneName::kMainMenu, "\""));
    world().LoadScene(SceneName::kMainMenu);
}

}  // namespace vz
