// The eating scene: taking the candy over, biting it and finishing it.
#include "game/flow/EatingScene.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/components/BiteMark.h"
#include "game/components/BittenFood.h"
#include "game/components/CandyRecord.h"
#include "game/components/Help.h"
#include "game/shell/SettingsButton.h"
#include "game/shell/Sfx.h"
#include "game/state/DecoratedCandy.h"
#include "game/state/GameProps.h"
#include "game/state/Names.h"
#include "game/state/ResourcePaths.h"

namespace vz {

VZ_REGISTER(EatingScene, Component) {
    t.Field("eatNow", &EatingScene::eatNow);
    t.Field("bite", &EatingScene::bite);
    t.Field("vezeviZeror", &EatingScene::candyRoot);
    t.Field("finalParticles", &EatingScene::finalParticles);
    t.Field("biteSound", &EatingScene::biteSound);
    t.Field("sfx", &EatingScene::sfx);
    t.Field("help", &EatingScene::help);
    t.Field("settingsButton", &EatingScene::settingsButton);
    t.Field("background", &EatingScene::background);
    t.Field("candyTemplate", &EatingScene::candyTemplate);
    t.Field("finalMenu", &EatingScene::finalMenu);
    t.Field("applauseSound", &EatingScene::applauseSound);
    t.Field("eatenShare", &EatingScene::eatenShare);
    t.Operation("Bite", &EatingScene::Bite);
    t.Operation("OnNextClick", &EatingScene::OnNextClick);
    t.Operation("ShowParticles", &EatingScene::ShowParticles);
    t.Operation("ShowNextButton", &EatingScene::ShowNextButton);
    t.Operation("DoneEating", &EatingScene::DoneEating);
}

namespace {
constexpr int kCandySibling = 2;  // behind the wrapping, in front of the layer's backdrop
constexpr glm::vec3 kCandyPlace{0, -222, 0};
constexpr glm::vec3 kHelpOffset{-0.4f, 1.5f, 0};  // world units: above the candy, to its left
constexpr float kEatingHelpDelay = 0.7f;
constexpr float kParticlesDelay = 0.6f;
constexpr float kPraiseDelay = 0.5f;  // the last bite is heard before the praise
constexpr float kCrumbsFade = 0.35f;
constexpr const char* kNextScene = SceneName::kSelection;

// Does nothing when the child or its Image is absent, and keeps the template's own sprite when the
// path loads nothing, so a candy is never left without a picture by a failed load.
void SetPicture(Transform& candy, const char* child, const std::string& path, World& world) {
    Transform* part = candy.Find(child);
    Image* image = part ? part->gameObject().GetComponent<Image>() : nullptr;
    if (!image) return;
    if (auto sprite = world.resources().Load<Sprite>(path)) image->sprite = std::move(sprite);
}
// Walks the whole subtree, but only as it stands at the time of the call: children added later
// keep their own raycastTarget.
void NoLongerTouchable(Transform& t) {
    for (Graphic* g : t.gameObject().GetComponents<Graphic>()) g->raycastTarget = false;
    for (Transform* child : t.children()) NoLongerTouchable(*child);
}
}  // namespace

void EatingScene::Start() {
    adsManager = AdsManager::Find(world());
    if (adsManager) adsManager->ShowInterstitial();
    SetupCandy();
    Invoke("ShowParticles", kParticlesDelay);
}

void EatingScene::SetupCandy() {
    Transform* layer = eatNow ? eatNow->transform().parent() : nullptr;
    if (!layer) {
        Log::Error("eating scene: no eat-now prompt in a layer, so nowhere to put the candy");
        return;
    }
    Transform* candy = nullptr;
    if (GameObject* carried = world().Find(ObjectName::kFinalCottonCandy)) {
        candy = &carried->transform();
        candy->SetParent(layer, true);
    } else {
        candy = MakeCandy(*layer);
        if (!candy) return;
    }
    candy->SetSiblingIndex(kCandySibling);
    candy->SetLocalPosition(kCandyPlace);
    candyRoot = candy;
    // It is food now: a press anywhere on it, pieces included, is a bite for the eating area.
    NoLongerTouchable(*candy);

    GameObject* drawer = world().CreateObject("Bites", candy, true);
    drawer->rectTransform()->SetSizeDelta({0, 0});
    bites_ = drawer->AddComponent<BittenFood>();
    bites_->background = background.Get();
    if (Transform* body = candy->Find("Candy"))
        bites_->picture = body->gameObject().GetComponent<Image>();
    bites_->reach = rectTransform();
    if (!bites_->picture)
        Log::Warning(
            "eating scene: the candy has no \"Candy\" picture, so it can be bitten but "
            "never finished");
    drawer->transform().SetAsLastSibling();
    // Read now, behind the scene's cover, rather than at the child's first bite.
    bites_->MeasureFood();

    packet = world().Find(ObjectName::kPacket);
    if (help) {
        help->transform().SetPosition(candy->position() + kHelpOffset);
        help->ShowBlinkHelp(kEatingHelpDelay);
    }
}

// The restart dialog reloads this scene and the carried candy goes with the old one: the child
// gets the same candy again, made from the choices and dressed as the decoration scene handed
// it over (plain when this scene was started without one).
Transform* EatingScene::MakeCandy(Transform& layer) {
    if (!candyTemplate) {
        Log::Error("eating scene: no carried candy and no candy template to make one");
        return nullptr;
    }
    Log::Info("eating scene: no carried candy; making one from the choices");
    GameObject* made = world().Instantiate(*candyTemplate, &layer);
    if (!made) return nullptr;
    made->SetName(ObjectName::kFinalCottonCandy);
    const GameProps& props = GameProps::For(world());
    SetPicture(made->transform(), "Stick", ResourcePath::Stick(props.stickNum), world());
    SetPicture(made->transform(), "Candy",
               ResourcePath::CottonCandy(props.shapeNum, props.flavorNum), world());
    const DecoratedCandy& record = DecoratedCandy::For(world());
    if (record.handedOver) DressCandy(made->transform(), record.parts, world());
    return &made->transform();
}

void EatingScene::Bite(const PointerEvent& e) {
    if (isEaten_) return;  // nothing is left to bite
    if (help) help->StopHelp();
    // The packet goes with its own tie; the bow the child chose is part of the candy and is
    // eaten with it.
    for (GameObject* wrapping : {eatNow.Get(), packet.Get()}) {
        if (wrapping) wrapping->SetActive(false);
    }
    Transform* candy = candyRoot.Get();
    if (!candy || !bite || !rectTransform()) return;
    // Bound to a pointer event it comes with the press; called any other way, the pointer is
    // wherever the event system last saw it.
    const glm::vec2 p = e.pressed ? e.position : EventSystem::For(world()).pointerPosition();
    glm::vec2 local{0};
    if (!world().camera().ScreenToRectLocal(*rectTransform(), p, local)) return;
    const glm::vec3 w = rectTransform()->TransformPoint({local, 0});

    GameObject* mark = world().Instantiate(*bite, candy);
    if (!mark) return;
    mark->transform().SetSiblingIndex(0);
    mark->transform().SetPosition(w);
    if (sfx) sfx->PlaySoundEffect(biteSound);

    if (bites_ && bites_->EatenShare() >= eatenShare) {
        isEaten_ = true;
        TakeTheCrumbs();
        Invoke("DoneEating", kPraiseDelay);
    }
}

// The last bite takes the crumbs too: what is left of the pictures fades, and the bites with
// them, so the stick stands alone when the praise comes.
void EatingScene::TakeTheCrumbs() {
    std::vector<Ref<GameObject>> going;
    for (const Ref<Image>& part : bites_->EatenParts())
        if (Image* image = part.Get()) going.emplace_back(&image->gameObject());
    going.emplace_back(&bites_->gameObject());
    for (const Ref<GameObject>& ref : going) {
        Tween::Alpha(*ref.Get(), 0, kCrumbsFade).OnComplete([ref] {
            if (GameObject* object = ref.Get()) object->SetActive(false);
        });
    }
}

void EatingScene::ShowParticles() {
    if (finalParticles) finalParticles->SetActive(true);
}

void EatingScene::ShowNextButton() {
    if (settingsButton) settingsButton->ShowNextButton(kNextScene, false);
}

void EatingScene::DoneEating() {
    Log::Info("eating scene: the candy is eaten");
    if (sfx) {
        sfx->PlaySoundEffect(applauseSound);
        sfx->PlayVoiceOver();
    }
    ShowNextButton();
    if (GameObject* menu = finalMenu.Get()) {
        menu->SetActive(true);
        // The tween is given no starting value, so the menu is set small first and grows from
        // there, overshooting full size a little before it settles.
        menu->transform().SetLocalScale({0.6f, 0.6f, 1});
        Tween::Scale(menu->transform(), {1, 1, 1}, 0.45f).SetEase(Ease::OutBack);
    }
}

}  // namespace vz
