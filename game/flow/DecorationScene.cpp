// The decoration scene: the candy's pictures, the next button and the carried candy.
#include "game/flow/DecorationScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/AlphaMask.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/components/CandyRecord.h"
#include "game/components/DecorationSubItem.h"
#include "game/components/Help.h"
#include "game/flow/AlbumCapture.h"
#include "game/shell/SettingsButton.h"
#include "game/state/DecoratedCandy.h"
#include "game/state/GameProps.h"
#include "game/state/Names.h"
#include "game/state/ResourcePaths.h"

namespace vz {

VZ_REGISTER(DecorationScene, Component) {
    t.Field("vezeviZeror", &DecorationScene::candyRoot);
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
constexpr float kHelpDelay = 1.0f;   // the hand waits a moment before it shows
constexpr int kOnPictureAlpha = 96;  // of 255: from here a picture is there, not its border
}  // namespace

void DecorationScene::Start() {
    if (AdsManager* manager = AdsManager::Find(world())) manager->HideBanner();
    SetupItems();
    if (settingsButton) settingsButton->ShowNextButton(SceneName::kEating, false);
    ShowHelp();
}

std::vector<std::pair<GameObject*, std::string>> DecorationScene::ChosenPictures() const {
    const GameProps& props = GameProps::For(world());
    return {{stick.Get(), ResourcePath::Stick(props.stickNum)},
            {candyInStick.Get(), ResourcePath::CottonCandy(props.shapeNum, props.flavorNum)}};
}

// Changes no image: it only pairs each coming sprite with the Image that will show it.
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
    // Set in world space, since the hand and the category may have different parents, and before
    // the blinking starts.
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

namespace {
// A picture of the candy and where it is really there.
struct CandyPicture {
    const Image* image;
    AlphaMask mask;

    bool Under(glm::vec3 world) const {
        const RectTransform* rect = image->rectTransform();
        const LocalRect r = rect->rect();
        if (r.size.x == 0 || r.size.y == 0) return false;
        const glm::vec2 p(rect->InverseTransformPoint(world));
        return mask.At({(p.x - r.min.x) / r.size.x, 1 - (p.y - r.min.y) / r.size.y}) >=
               kOnPictureAlpha;
    }
};
}  // namespace

// A piece the child left beside the candy is not on it: it stays behind, rather than travel on
// to lie on the eating scene's table beside the candy, never eaten. On the candy means some of
// it lies over the candy's own pictures (its body, its face or its bow) where they are there.
void DecorationScene::LeaveBehindPiecesOffTheCandy(Transform& candy) {
    std::vector<CandyPicture> own;
    for (const char* part : {"Candy", "Face", "Bow"}) {
        const Transform* t = candy.Find(part);
        const Image* image = t ? t->gameObject().GetComponent<Image>() : nullptr;
        if (image && image->rectTransform() && image->activeSprite() &&
            image->gameObject().activeInHierarchy())
            own.push_back({image, AlphaMask::Of(*image->activeSprite(), 48)});
    }
    constexpr int kAcross = 5;  // points across and down a piece that are looked at
    for (Transform* child : std::vector<Transform*>(candy.children())) {
        GameObject& piece = child->gameObject();
        const RectTransform* rect = child->AsRect();
        if (!rect || !piece.activeSelf() || !piece.GetComponent<DecorationSubItem>()) continue;
        const LocalRect r = rect->rect();
        bool on = false;
        for (int i = 0; i < kAcross * kAcross && !on; ++i) {
            const int row = i / kAcross, column = i % kAcross;
            const glm::vec2 at = r.min + r.size * glm::vec2((float(column) + 0.5f) / kAcross,
                                                            (float(row) + 0.5f) / kAcross);
            const glm::vec3 world = rect->TransformPoint({at, 0});
            on = std::any_of(own.begin(), own.end(),
                             [&](const CandyPicture& p) { return p.Under(world); });
        }
        if (on) continue;
        Log::Info("decoration: \"" + piece.name() + "\" lies off the candy and stays behind");
        piece.SetActive(false);
        child->SetParent(nullptr, true);
        Object::Destroy(piece);
    }
}

void DecorationScene::OnNextClicked() {
    GameObject* candy = candyRoot.Get();
    if (!candy) return;
    LeaveBehindPiecesOffTheCandy(candy->transform());
    candy->transform().SetParent(nullptr, true);
    candy->SetName(ObjectName::kFinalCottonCandy);
    candy->DontDestroyOnLoad();
    // The carried candy lives only as long as the scene it moves into: the record is how it
    // comes back when that scene is started again.
    const GameProps& props = GameProps::For(world());
    DecoratedCandy& record = DecoratedCandy::For(world());
    record.handedOver = true;
    record.flavorNum = props.flavorNum;
    record.stickNum = props.stickNum;
    record.shapeNum = props.shapeNum;
    record.parts = RecordCandyParts(candy->transform());
    // The child's candy stays in the album after it is eaten.
    KeepInAlbum(world(), *candy);
    std::string pieces;
    for (const Transform* child : candy->transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        pieces += (pieces.empty() ? "" : ", ") + child->gameObject().name();
    }
    Log::Info(std::string("decoration: \"") + ObjectName::kFinalCottonCandy + "\"" +
              (candy->persistent() ? " (persistent)" : "") + " carries " + pieces);
}

}  // namespace vz
