// The selection scene controller.
#include "game/flow/SelectionScene.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/shell/Sfx.h"
#include "game/state/Constants.h"
#include "game/state/GameProps.h"
#include "game/state/Names.h"
#include "game/state/ResourcePaths.h"

namespace vz {

// Runs a page of choices: at the start it draws the shapes, sends the shelves' choices sliding in
// from off stage and may ask for an ad; a click stores its number in the shared GameProps and
// leaves through the loading step. A choice that has not started to move has an entry in waiting_,
// which Update uses to park it again when the canvas width changes. The shape pictures are built
// from the flavour and stick held in GameProps, so those have to be stored before this page
// starts.
VZ_REGISTER_AS(SelectionScene, Component, "SelectionScript") {
    t.Field("nextScene", &SelectionScene::nextScene);
    t.Field("showAd", &SelectionScene::showAd);
    t.Field("itemInSound", &SelectionScene::itemInSound);
    t.Field("sfx", &SelectionScene::sfx);
    t.Field("shelves", &SelectionScene::shelves);
    t.Field("shapeChoices", &SelectionScene::shapeChoices);
    t.Operation("FlavorClicked", &SelectionScene::FlavorClicked);
    t.Operation("StickClicked", &SelectionScene::StickClicked);
    t.Operation("ShapeClicked", &SelectionScene::ShapeClicked);
}

namespace {
// A picture of its own on a shape choice, under the choice's own (which stays as its touch
// area), placed in the choice's units.
struct ChoicePicture {
    const char* name;
    std::string path;
    glm::vec2 at, size;
};

// Each choice is drawn from the making scene's own candy and stick pictures, so there is one
// picture per shape and flavour, not one per shape, flavour and stick.
std::vector<ChoicePicture> PicturesOf(const Image& choice, int shape) {
    const GameProps& props = GameProps::For(choice.world());
    const glm::vec2 size = choice.rectTransform()->sizeDelta();
    // The stick stands on the choice's bottom, the candy on its top end.
    const glm::vec2 stick{size.x * 0.11f, size.y * 0.4f};
    const glm::vec2 candy{size.x * 0.8f, size.x * 0.8f};
    // Measured from the choice's centre. For a choice of 200 by 300 the stick is 22 by 120 and its
    // top lies at -150 + 120 = -30, with its centre at -90. The candy is 160 square with its
    // centre at -30 - 22.4 + 80 = 27.6, so it covers the top 22.4 units of the stick.
    const float stickTop = -size.y / 2 + stick.y;
    return {{"Stick", ResourcePath::Stick(props.stickNum), {0, stickTop - stick.y / 2}, stick},
            {"Candy",
             ResourcePath::CottonCandy(shape, props.flavorNum),
             {0, stickTop - candy.y * 0.14f + candy.y / 2},
             candy}};
}

void AddPicture(World& world, Image& choice, const ChoicePicture& picture) {
    GameObject* g = world.CreateObject(picture.name, &choice.transform(), true);
    g->rectTransform()->SetAnchoredPosition(picture.at);
    g->rectTransform()->SetSizeDelta(picture.size);
    auto* image = g->AddComponent<Image>();
    image->sprite = world.resources().Load<Sprite>(picture.path);
    // Leaves the touch to the choice underneath, which carries the click.
    image->raycastTarget = false;
}
}  // namespace

void SelectionScene::Start() {
    ShowShapesAsChosen();
    float delay = 0.5f;
    for (size_t i = 0; i < shelves.size(); ++i) {
        // The first shelf's choices come from the right, then from either side in turn.
        const StageSide side = i % 2 == 0 ? StageSide::Right : StageSide::Left;
        if (shelves[i]) AnimateFlavor(*shelves[i], delay, side);
        // Grows for an unset shelf too, so the rhythm stays the same. Shelves start at 0.5 s, 0.75
        // s and so on, and each sound follows its shelf's start by 0.25 s.
        delay += 0.25f;
        if (sfx) sfx->PlaySoundEffectAfter(itemInSound, delay);
    }
    if (showAd) {
        if (AdsManager* manager = AdsManager::Find(world())) manager->ShowInterstitial();
    }
}

void SelectionScene::AnimateFlavor(RectTransform& shelf, float delay, StageSide side) {
    float behind = 0;  // each next choice waits a step further out, so they arrive in a row
    for (Transform* child : shelf.children()) {
        RectTransform* rect = child->AsRect();
        if (!rect) continue;
        // Read before parking replaces it, as the tween has to end here.
        const glm::vec2 laidOut = rect->anchoredPosition();
        rect->SetAnchoredPosition({ParkedX(*rect, side, behind), laidOut.y});
        parkedForWidth_ = StageSize(*rect).x;
        waiting_.push_back({rect, side, behind});
        const Ref<RectTransform> moving = rect;
        Tween::MoveAnchoredX(*rect, laidOut.x, 0.5f)
            .SetDelay(delay)
            .SetEase(Ease::OutSine)
            .OnStart(IfAlive(this, [moving](SelectionScene& self) {
                // Taken off the list as soon as it moves; otherwise a change of width would make
                // Update throw it back off stage in mid-slide.
                std::erase_if(self.waiting_, [&](const Waiting& w) { return w.rect == moving; });
            }));
        // The third choice of a shelf thus waits 320 units further out than the first and starts
        // 0.3 s after it.
        behind += 160;
        delay += 0.15f;
    }
}

float SelectionScene::ParkedX(const RectTransform& rect, StageSide side, float behind) const {
    return rect.anchoredPosition().x + OffStageShiftX(rect, side) + behind * float(side);
}

void SelectionScene::Update() {
    if (waiting_.empty()) return;
    // One waiting choice is enough to measure the canvas. If its object is gone, the old width is
    // used and nothing is moved.
    const RectTransform* first = waiting_.front().rect.Get();
    const float width = first ? StageSize(*first).x : parkedForWidth_;
    if (width == parkedForWidth_) return;
    parkedForWidth_ = width;
    for (const Waiting& w : waiting_) {
        if (RectTransform* rect = w.rect.Get())
            rect->SetAnchoredPosition(
                {ParkedX(*rect, w.side, w.behind), rect->anchoredPosition().y});
    }
}

void SelectionScene::ShowShapesAsChosen() {
    for (size_t i = 0; i < shapeChoices.size(); ++i) {
        Image* choice = shapeChoices[i].Get();
        if (!choice) continue;
        choice->sprite = nullptr;
        choice->SetColor(Color::Clear());  // still hit by the finger
        // Shapes are numbered from 1, so the first entry of shapeChoices shows shape 1.
        // ForeseePictures counts the same way and has to stay in step.
        for (const ChoicePicture& picture : PicturesOf(*choice, int(i) + 1))
            AddPicture(world(), *choice, picture);
    }
}

// Takes its list from PicturesOf, as ShowShapesAsChosen does, and gives each size itself, because
// the images that will show these pictures are only created in Start.
void SelectionScene::ForeseePictures(PictureForesight& foresight) const {
    for (size_t i = 0; i < shapeChoices.size(); ++i) {
        const Image* choice = shapeChoices[i].Get();
        if (!choice) continue;
        for (const ChoicePicture& picture : PicturesOf(*choice, int(i) + 1)) {
            const auto sprite = world().resources().Load<Sprite>(picture.path);
            foresight.Add(sprite.get(), choice->transform(), picture.size);
        }
    }
}

void SelectionScene::ClickSound() {
    if (sfx) sfx->PlayButtonSound();
}

void SelectionScene::FlavorClicked(int num) {
    ClickSound();
    // Stored before moving on, since ShowNextScene logs it and the making scene picks its pictures
    // by it.
    GameProps::For(world()).flavorNum = num;
    ShowNextScene();
}

void SelectionScene::StickClicked(int stick) {
    ClickSound();
    GameProps::For(world()).stickNum = stick;
    ShowNextScene();
}

void SelectionScene::ShapeClicked(int shape) {
    ClickSound();
    GameProps::For(world()).shapeNum = shape;
    ShowNextScene();
}

void SelectionScene::ShowNextScene() {
    const GameProps& props = GameProps::For(world());
    Log::Info(Cat("selection: flavorNum ", props.flavorNum, ", stickNum ", props.stickNum,
                  ", shapeNum ", props.shapeNum, "; next \"", nextScene, "\""));
    RouteThroughLoading(world(), nextScene);
}

}  // namespace vz
