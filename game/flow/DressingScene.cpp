// The dressing scene: the items' bounces and filing the food away.
#include "game/flow/DressingScene.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/ads/AdsManager.h"
#include "game/shell/SettingsButton.h"
#include "game/shell/Sfx.h"
#include "game/state/Names.h"

namespace vz {

VZ_REGISTER(DressingScene, Component) {
    t.Field("food", &DressingScene::food);
    t.Field("foodName", &DressingScene::foodName);
    t.Field("items", &DressingScene::items);
    t.Field("settingsButton", &DressingScene::settingsButton);
    t.Field("animateItemsAfter", &DressingScene::animateItemsAfter);
    t.Operation("AnimateItems", &DressingScene::AnimateItems);
    t.Operation("OnNextClick", &DressingScene::OnNextClick);
}

namespace {
constexpr float kItemGap = 0.1f;  // seconds between one item's bounce and the next
constexpr float kBounce = 0.5f;
constexpr glm::vec3 kBounceFrom{0.8f, 0.8f, 0.8f};
}  // namespace

void DressingScene::Start() {
    adsManager = AdsManager::Find(world());
    if (adsManager) adsManager->HideBanner();
    if (settingsButton) settingsButton->ShowNextButton(SceneName::kSelectionNoSpaces, false);
    sfx = Sfx::Find(world());
    if (animateItemsAfter >= 0) Invoke("AnimateItems", animateItemsAfter);
}

void DressingScene::AnimateItems() {
    if (!items) return;
    float delay = 0;
    for (Transform* item : items->children()) {
        Tween::Scale(*item, {1, 1, 1}, kBounce)
            .From(kBounceFrom)
            .SetDelay(delay)
            .SetEase(Ease::OutBounce);
        delay += kItemGap;
    }
}

// "Done Items" is the scene's own, under its canvas: the food filed there is still drawn where
// it stood for the moment the scene has left, and goes with the scene.
void DressingScene::OnNextClick() {
    GameObject* done = world().Find(ObjectName::kDoneItems);
    if (!done || !food) return;
    food->transform().SetParent(&done->transform(), true);
    food->SetName(foodName);
}

}  // namespace vz
