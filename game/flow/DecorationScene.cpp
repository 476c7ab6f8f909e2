// The decoration scene: the candy's pictures, the next button and the carried candy.
#include "game/flow/DecorationScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/components/Help.h"
#include "game/shell/SettingsButton.h"
#include "game/state/GameProps.h"
#include "game/state/Names.h"
#include "game/state/ResourcePaths.h"

namespace vz {

VZ_REGISTER(DecorationScene, Component) {
    t.Field("vezeviZeror", &DecorationScene::vezeviZeror);
    t.Field("stick", &DecorationScene::stick);
    t.Field("candyInStick", &DecorationScene::candyInStick);
    t.Field("settingsButton", &DecorationScene::settingsButton);
    t.Field("help", &DecorationScene::help);
    t.Field("firstCategory", &DecorationScene::firstCategory);
    t.Operation("SetupItems", &DecorationScene::SetupItems);
    t.Operation("OnNextClicked", &DecorationScene::OnNextClicked);
    t.Operation("HideHelp", &DecorationScene::HideHelp);
}

namespace {
constexpr float kHelpDelay = 1.0f;  // the hand waits a moment before it shows
}

void DecorationScene::Start() {
    if (AdsManager* manager = AdsManager::Find(world())) manager->HideBanner();
    SetupItems();
    if (settingsButton) settingsButton->ShowNextButton(SceneName::kEating, false);
    ShowHelp();
}

std::vector<std::pair<GameObject*, std::string>> DecorationScene::ChosenPictures() const {
    const GameProps& props = GameProps::GetInstance();
    return {{stick.Get(), ResourcePath::Stick(props.stickNum)},
            {candyInStick.Get(), ResourcePath::CottonCandy(props.shapeNum, props.flavorNum)}};
}

void DecorationScene::ForeseePictures(PictureForesight& foresight) const {
    for (const auto& [object, path] : ChosenPictures()) {
        const Image* image = object ? object->GetComponent<Image>() : nullptr;
        if (image) foresight.Add(world().resources().Load<Sprite>(path).get(), *image);
    }
}

void DecorationScene::SetupItems() {
    Resources& resources = world().resources();
    // A missing picture keeps the one the scene lays out (the loader logs it).
    for (const auto& [object, path] : ChosenPictures()) {
        Image* image = object ? object->GetComponent<Image>() : nullptr;
        if (!image) continue;
        if (auto sprite = resources.Load<Sprite>(path)) image->sprite = std::move(sprite);
    }
}

void DecorationScene::ShowHelp() {
    if (!help || !firstCategory) return;
    help->transform().SetPosition(firstCategory->transform().position());
    help->ShowBlinkHelp(kHelpDelay);
}

// The first category keeps its edge of the window by its anchors; the hand blinking over it
// follows when the window changes shape, instead of pointing at where it stood.
void DecorationScene::LateUpdate() {
    if (!help || !firstCategory || !help->isShowingHelp) return;
    const glm::vec3 at = firstCategory->transform().position();
    if (help->transform().position() != at) help->transform().SetPosition(at);
}

void DecorationScene::HideHelp() {
    if (help) help->StopHelp();
}

void DecorationScene::OnNextClicked() {
    GameObject* candy = vezeviZeror.Get();
    if (!candy) return;
    candy->transform().SetParent(nullptr, true);
    candy->SetName(ObjectName::kFinalCottonCandy);
    candy->DontDestroyOnLoad();
    std::string pieces;
    for (const Transform* child : candy->transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        pieces += (pieces.empty() ? "" : ", ") + child->gameObject().name();
    }
    Log::Info(std::string("decoration: \"") + ObjectName::kFinalCottonCandy + "\"" +
              (candy->persistent() ? " (persistent)" : "") + " carries " + pieces);
}

}  // namespace vz
