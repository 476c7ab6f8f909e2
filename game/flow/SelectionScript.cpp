// The selection scene controller.
#include "game/flow/SelectionScript.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/ads/AdsManager.h"
#include "game/shell/Sfx.h"
#include "game/state/Constants.h"
#include "game/state/GameProps.h"
#include "game/state/Names.h"

namespace vz {

// Runs a selection scene: Start schedules the shelves' slides and sounds, and each click handler
// stores its number in the shared GameProps before ShowNextScene logs the choices and leaves. The
// scene data reaches fields and handlers by the names registered here, so renaming one breaks the
// scenes that use it.
VZ_REGISTER(SelectionScript, Component) {
    t.Field("nextScene", &SelectionScript::nextScene);
    t.Field("showAd", &SelectionScript::showAd);
    t.Field("itemInSound", &SelectionScript::itemInSound);
    t.Field("sfx", &SelectionScript::sfx);
    t.Field("shelves", &SelectionScript::shelves);
    t.Operation("FlavorClicked", &SelectionScript::FlavorClicked);
    t.Operation("StickClicked", &SelectionScript::StickClicked);
    t.Operation("ShapeClicked", &SelectionScript::ShapeClicked);
}

void SelectionScript::Start() {
    float delay = 0.5f;
    float xPos = 600;
    // Shelf 0 starts at 0.5 s from x 600, shelf 1 at 0.75 s from -800, shelf 2 at 1.0 s from 800.
    // An empty entry still uses up its turn and its sound.
    for (size_t i = 0; i < shelves.size(); ++i) {
        if (shelves[i]) AnimateFlavor(*shelves[i], delay, xPos);
        delay += 0.25f;
        xPos = i % 2 == 0 ? -800.0f : 800.0f;
        // The delay has already moved on, so shelf 0's sound comes at 0.75 s, a quarter second
        // into its slide.
        if (sfx) sfx->PlaySoundEffectAfter(itemInSound, delay);
    }
    if (showAd) {
        if (AdsManager* manager = AdsManager::Find(world())) manager->ShowAdmobInterstitial();
    }
}

void SelectionScript::AnimateFlavor(RectTransform& shelf, float delay, float xPos) {
    for (Transform* child : shelf.children()) {
        RectTransform* rect = child->AsRect();
        if (!rect) continue;
        // Read before the move below overwrites it, since it is the slide's target; call this only
        // while the choices are at rest.
        const glm::vec2 laidOut = rect->anchoredPosition();
        rect->SetAnchoredPosition({xPos, laidOut.y});
        Tween::MoveAnchoredX(*rect, laidOut.x, 0.5f).SetDelay(delay).SetEase(Ease::OutSine);
        // From 600 and 0.5 s, the next choice gets 760 and 0.65 s; children without a rect take no
        // step.
        xPos += 160;
        delay += 0.15f;
    }
}

void SelectionScript::ClickSound() {
    if (sfx) sfx->PlayButtonSound();
}

void SelectionScript::FlavorClicked(int num) {
    ClickSound();
    GameProps::GetInstance().flavorNum = num;
    ShowNextScene();
}

void SelectionScript::StickClicked(int stick) {
    ClickSound();
    GameProps::GetInstance().stickNum = stick;
    ShowNextScene();
}

void SelectionScript::ShapeClicked(int shape) {
    ClickSound();
    GameProps::GetInstance().shapeNum = shape;
    ShowNextScene();
}

void SelectionScript::ShowNextScene() {
    const GameProps& props = GameProps::GetInstance();
    Log::Info(Cat("selection: flavorNum ", props.flavorNum, ", stickNum ", props.stickNum,
                  ", shapeNum ", props.shapeNum, "; next \"", nextScene, "\""));
    RouteThroughLoading(world(), nextScene);
}

}  // namespace vz
