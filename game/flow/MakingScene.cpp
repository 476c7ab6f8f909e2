// The making scene: pouring, switching on, winding and moving on.
#include "game/flow/MakingScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Stage.h"
#include "game/ads/AdsManager.h"
#include "game/components/Help.h"
#include "game/components/Item.h"
#include "game/shell/SettingsButton.h"
#include "game/shell/Sfx.h"
#include "game/state/GameProps.h"
#include "game/state/Names.h"
#include "game/state/ResourcePaths.h"

namespace vz {

VZ_REGISTER_AS(MakingScene, Component, "MakingScript") {
    t.Field("bowl", &MakingScene::bowl);
    t.Field("bowlSugarImage", &MakingScene::bowlSugarImage);
    t.Field("stick", &MakingScene::stick);
    t.Field("candyInStick", &MakingScene::candyInStick);
    t.Field("sugarInMachine", &MakingScene::sugarInMachine);
    t.Field("candyInMachine", &MakingScene::candyInMachine);
    t.Field("sparkleMaterial", &MakingScene::sparkleMaterial);
    t.Field("onButton", &MakingScene::onButton);
    t.Field("offButton", &MakingScene::offButton);
    t.Field("lid", &MakingScene::lid);
    t.Field("frame", &MakingScene::frame);
    t.Field("settingButton", &MakingScene::settingButton);
    t.Field("rectTransform", &MakingScene::rectTransform);
    t.Field("sfx", &MakingScene::sfx);
    t.Field("itemPick", &MakingScene::itemPick);
    t.Field("itemRelease", &MakingScene::itemRelease);
    t.Field("itemIn", &MakingScene::itemIn);
    t.Field("itemOut", &MakingScene::itemOut);
    t.Field("switchSound", &MakingScene::switchSound);
    t.Field("candyMachine", &MakingScene::candyMachine);
    t.Field("sugarPourSound", &MakingScene::sugarPourSound);
    t.Field("completeSound", &MakingScene::completeSound);
    t.Field("help", &MakingScene::help);
    t.Field("completeParticles", &MakingScene::completeParticles);
    t.Field("stickHint", &MakingScene::stickHint);
    t.Field("stickSlot", &MakingScene::stickSlot);
    t.Field("whileRunning", &MakingScene::whileRunning);
    t.Operation("SetSelectedItem", &MakingScene::SetSelectedItem);
    t.Operation("ItemReleased", &MakingScene::ItemReleased);
    t.Operation("ItemOnTriggerEnter", &MakingScene::ItemOnTriggerEnter);
    t.Operation("ItemOnTriggerExit", &MakingScene::ItemOnTriggerExit);
    t.Operation("OnMachine", &MakingScene::OnMachine);
    t.Operation("OffMachine", &MakingScene::OffMachine);
    t.Operation("OnDrag", &MakingScene::OnDrag);
    t.Operation("OnPointerUp", &MakingScene::OnPointerUp);
    t.Operation("SetupItems", &MakingScene::SetupItems);
    t.Operation("ShowBowlHelp", &MakingScene::ShowBowlHelp);
    t.Operation("ShowButtonHelp", &MakingScene::ShowButtonHelp);
    t.Operation("PutSugar", &MakingScene::PutSugar);
    t.Operation("DoneMaking", &MakingScene::DoneMaking);
    t.Operation("ShowNextButton", &MakingScene::ShowNextButton);
}

namespace {
// The local x at which a transform is just out of view beyond the window's right edge.
float OffStageX(const Transform& t) {
    const RectTransform* rect = const_cast<Transform&>(t).AsRect();
    return t.localPosition().x + (rect ? OffStageShiftX(*rect, StageSide::Right) : 0.0f);
}
void ParkOffStage(Transform& t) {
    const glm::vec3 at = t.localPosition();
    t.SetLocalPosition({OffStageX(t), at.y, at.z});
}

constexpr float kWindStep = 0.002f;  // candy scale added per drag event inside the machine
constexpr const char* kSceneAfterMaking = SceneName::kDecoration;
constexpr float kStickInX = 190;  // where the stick swings in to, turned by kStickTurn
constexpr float kStickTurn = 120;
// Canvas units: the finger holds the stick this far up from its pivot (the item's hold
// offset), and the hint's winding swings this far to either side.
constexpr glm::vec3 kGripUp{0, 100, 0};
constexpr glm::vec3 kWindSwing{70, 0, 0};

Item* ItemOf(const GameObject* object) {
    return object ? object->GetComponent<Item>() : nullptr;
}
Image* ImageOf(const GameObject* object) {
    return object ? object->GetComponent<Image>() : nullptr;
}

// Keeps the picture the scene lays out when the numbered one is missing (the loader logs it).
void Show(Image* image, std::shared_ptr<Sprite> sprite) {
    if (image && sprite) image->sprite = std::move(sprite);
}
}  // namespace

AudioSource* MakingScene::machineSoundSource() const {
    return machineSoundSource_.Get();
}
Item* MakingScene::selectedItem() const {
    return selectedItem_.Get();
}

// ---------------------------------------------------------------- start and set-up

void MakingScene::Start() {
    // Both wait beyond the right edge of the window, however wide it is.
    if (bowl) parkedForWidth_ = StageSize(*bowl).x;
    if (stick) ParkOffStage(stick->transform());
    if (bowl) {
        const glm::vec3 laidOut = bowl->localPosition();
        ParkOffStage(*bowl);
        Tween::MoveLocalX(*bowl, laidOut.x, 0.5f)
            .SetDelay(0.6f)
            .OnStart(IfAlive(this, [](MakingScene& m) { m.bowlAway_ = false; }))
            .SetEase(Ease::OutBack)
            .OnComplete(IfAlive(this, &MakingScene::ShowBowlHelp));
    }
    if (const RectTransform* rect = stick ? stick->rectTransform() : nullptr)
        stickHome_ = {kStickInX, rect->anchoredPosition().y};
    if (sfx) sfx->PlaySoundEffectAfter(itemIn, 0.7f);
    if (AdsManager* manager = AdsManager::Find(world())) manager->ShowInterstitial();
    SetupItems();
}

void MakingScene::Update() {
    if (!bowl) return;
    const float width = StageSize(*bowl).x;
    if (width == parkedForWidth_) return;
    parkedForWidth_ = width;
    if (stick && !machineOn_) ParkOffStage(stick->transform());
    // A bowl on its way out would end where the old edge was, inside a wider window: it goes
    // straight to where it waits beyond the new one.
    if (bowlLeaving_.IsActive()) {
        bowlLeaving_.Kill();
        bowlAway_ = true;
    }
    if (bowl && bowlAway_) ParkOffStage(*bowl);
}

std::vector<std::pair<Image*, std::shared_ptr<Sprite>>> MakingScene::ChosenPictures() const {
    const GameProps& props = GameProps::For(world());
    Resources& resources = world().resources();
    auto sprite = [&resources](const std::string& path) { return resources.Load<Sprite>(path); };
    const auto sugar = sprite(ResourcePath::SugarBowl(props.flavorNum));
    const auto stickSprite = sprite(ResourcePath::Stick(props.stickNum));
    return {{bowlSugarImage.Get(), sugar},
            {ImageOf(stick.Get()), stickSprite},
            {ImageOf(stickHint.Get()), stickSprite},
            {ImageOf(candyInStick.Get()),
             sprite(ResourcePath::CottonCandy(props.shapeNum, props.flavorNum))},
            {ImageOf(candyInMachine.Get()), sprite(ResourcePath::CandyInMachine(props.flavorNum))},
            {ImageOf(sugarInMachine.Get()), sugar}};
}

void MakingScene::ForeseePictures(PictureForesight& foresight) const {
    for (const auto& [image, sprite] : ChosenPictures()) {
        if (image) foresight.Add(sprite.get(), *image);
    }
}

void MakingScene::SetupItems() {
    const GameProps& props = GameProps::For(world());
    Resources& resources = world().resources();
    if (sparkleMaterial) {
        if (auto texture = resources.Load<Texture2D>(ResourcePath::Sparkles(props.flavorNum))) {
            sparkleMaterial->mainTexture = std::move(texture);
        }
    }
    for (const auto& [image, sprite] : ChosenPictures()) Show(image, sprite);
    if (Item* item = ItemOf(stick.Get())) {
        if (auto stickSprite = resources.Load<Sprite>(ResourcePath::Stick(props.stickNum)))
            item->origionalSprite = std::move(stickSprite);
    }
}

// ---------------------------------------------------------------- the bowl

void MakingScene::ShowBowlHelp() {
    if (Item* item = bowl ? ItemOf(&bowl->gameObject()) : nullptr) item->EnableDrag(true);
    if (!help || !bowl || !candyInMachine) return;
    help->transform().SetPosition(bowl->position());
    ShowHelp(help->transform().position(), candyInMachine->transform(), {-0.5f, -0.5f, 0},
             {-0.6f, -0.3f, 0});
}

void MakingScene::ShowHelp(glm::vec3 fromPos, const Transform& to, glm::vec3 fromOffset,
                           glm::vec3 toOffset) {
    const glm::vec3 target = to.position();
    help->ShowHelp(fromPos + fromOffset, {target.x + toOffset.x, target.y + toOffset.y, target.z},
                   0.5f, false);
}

void MakingScene::PutSugar() {
    if (Item* item = selectedItem_.Get())
        item->canDrag = false;  // taken over: the release leaves it
    if (!bowl) return;
    Log::Info("making: the bowl pours");
    bowl->SetLocalPosition({140, 102, 0});
    Transform& bowlTransform = *bowl;
    Tween pour = Tween::Sequence(&gameObject())
                     .Append(Tween::RotateZ(bowlTransform, 45, 0.75f).SetEase(Ease::OutBack))
                     .AppendCallback(IfAlive(this, &MakingScene::Pour))
                     .AppendInterval(0.2f);
    if (sugarInMachine) pour.Append(Tween::MoveLocalY(sugarInMachine->transform(), -5, 2.75f));
    pour.AppendCallback(IfAlive(this,
                                [](MakingScene& m) {
                                    if (m.completeParticles) m.completeParticles->Play();
                                    if (m.sfx) m.sfx->PlaySoundEffect(m.completeSound);
                                }))
        .Append(Tween::RotateZ(bowlTransform, 0, 0.75f).SetEase(Ease::InBack))
        .AppendInterval(0.15f)
        .AppendCallback(IfAlive(this,
                                [](MakingScene& m) {
                                    if (!m.bowl) return;
                                    m.bowlLeaving_ =
                                        Tween::MoveLocalX(*m.bowl, OffStageX(*m.bowl), 0.45f)
                                            .OnComplete(IfAlive(
                                                &m, [](MakingScene& s) { s.bowlAway_ = true; }));
                                    if (m.sfx) m.sfx->PlaySoundEffect(m.itemOut);
                                }))
        .AppendCallback(IfAlive(this, &MakingScene::ShowButtonHelp));
}

void MakingScene::Pour() {
    if (!bowl) return;
    if (auto* grains = bowl->gameObject().GetComponentInChildren<ParticleSystem>()) grains->Play();
    if (sfx) sfx->PlaySoundEffect(sugarPourSound);
    Transform* bowlRect = bowl->Find(ObjectName::kBowlRect);
    if (bowlRect && bowlRect->childCount() > 0)
        Tween::MoveLocalY(*bowlRect->GetChild(0), -98, 2.75f);
}

// ---------------------------------------------------------------- the machine

void MakingScene::ShowButtonHelp() {
    if (auto* button = onButton ? onButton->GetComponent<Button>() : nullptr)
        button->SetEnabled(true);
    if (!help || !onButton) return;
    help->transform().SetPosition(onButton->transform().position() + glm::vec3(-0.35f, -0.35f, 0));
    help->ShowBlinkHelp(1.5f);
}

void MakingScene::OnMachine() {
    if (isDone_) return;
    Log::Info("making: the machine is on");
    if (help) help->StopHelp();
    if (sfx) sfx->PlaySoundEffect(switchSound);
    if (AudioSource* source = machineSoundSource_.Get())
        source->Play();
    else if (sfx)
        machineSoundSource_ = sfx->PlaySoundEffectOnNewSource(candyMachine, true);
    if (auto* animator = frame ? frame->GetComponent<Animator>() : nullptr)
        animator->SetEnabled(true);
    if (offButton) offButton->SetActive(true);
    ShowRunning(true);
    machineOn_ = true;
    if (Item* item = ItemOf(stick.Get())) {
        // The finger may take it on its way in; let go, it goes to where it is heading, not
        // back to where it waited.
        item->startPosition = {stickHome_, 0};
        item->EnableDrag(true);
    }
    if (auto* sugar = ImageOf(sugarInMachine.Get())) Tween::Alpha(*sugar, 0, 1);

    Tween start = Tween::Sequence(&gameObject());
    if (candyInMachine) start.Append(Tween::Scale(candyInMachine->transform(), glm::vec3(1), 1));
    start.AppendCallback(IfAlive(this, &MakingScene::FlipCandyInMachine));
    if (stick) {
        start.Append(Tween::MoveLocalX(stick->transform(), kStickInX, 0.5f)
                         .OnStart(IfAlive(this, [](MakingScene& m) {
                             if (m.sfx) m.sfx->PlaySoundEffectAfter(m.itemIn, 0.2f);
                         })));
        start.AppendInterval(0.15f).Append(
            Tween::Rotate(stick->transform(), {0, 0, kStickTurn}, 0.45f));
    }
    start.AppendCallback(IfAlive(this, &MakingScene::ShowStickHelp));
}

void MakingScene::FlipCandyInMachine() {
    if (!candyInMachine) return;
    const Ref<GameObject> candy = candyInMachine;
    auto mirror = [candy](float x) {
        return [candy, x] {
            if (GameObject* c = candy.Get()) c->transform().SetLocalScale({x, 1, 0});
        };
    };
    Tween::Sequence(&gameObject())
        .AppendCallback(mirror(-1))
        .AppendInterval(0.1f)
        .AppendCallback(mirror(1))
        .AppendInterval(0.1f)
        .AppendCallback(IfAlive(this, &MakingScene::FlipCandyInMachine));
}

void MakingScene::OffMachine() {
    if (isDone_) return;
    if (help) help->StopHelp();
    if (sfx) sfx->PlayButtonSound();
    if (auto* animator = frame ? frame->GetComponent<Animator>() : nullptr)
        animator->SetEnabled(false);
    if (AudioSource* source = machineSoundSource_.Get()) source->Stop();
    ShowRunning(false);
}

void MakingScene::ShowRunning(bool running) {
    for (const Ref<GameObject>& object : whileRunning) {
        if (GameObject* g = object.Get()) g->SetActive(running);
    }
}

// ---------------------------------------------------------------- the stick

void MakingScene::ShowStickHelp() {
    // Its home is where it swung in to, even when the finger took it on the way: a release
    // brings it back there.
    Item* item = ItemOf(stick.Get());
    if (item) {
        item->startPosition = {stickHome_, 0};
        item->startRotation = {0, 0, kStickTurn};
    }
    stickReady_ = true;
    if (item && item->isHoldingItem) return;  // shown once it is let go
    ShowStickCarryHelp();
}

// The hand presses where the finger takes the stick, carries it (with a picture of it) to where
// it stands in the machine, and moves about as winding does.
void MakingScene::ShowStickCarryHelp() {
    if (!help || !stick || isDone_) return;
    Transform& root = stick->transform().root();
    const glm::vec3 origin = root.position();
    const glm::vec3 grip = stick->transform().TransformPoint(kGripUp);
    const glm::vec3 slot = stickSlot ? stickSlot->position() : stick->transform().position();
    if (stickHint) stickHint->SetActive(true);
    help->ShowCarryHelp(grip, slot + root.TransformPoint(kGripUp) - origin,
                        root.TransformPoint(kWindSwing) - origin, 0.5f);
}

// Drawn behind the machine's front, so the candy winds in the pan.
void MakingScene::StandStickInMachine() {
    if (!stick || !stickSlot) return;
    Transform& t = stick->transform();
    if (t.parent() == stickSlot.Get()) return;
    t.SetParent(stickSlot.Get(), true);
}

void MakingScene::OnDrag(const PointerEvent& e) {
    if (!isScale_ || !rectTransform || !stick || !candyInStick) return;
    glm::vec2 local;
    if (!world().camera().ScreenToRectLocal(*rectTransform, e.position, local)) return;
    // Placed through the world: while winding it stands in the machine, not on the canvas.
    stick->transform().SetPosition(rectTransform->TransformPoint({local.x, local.y, 0}));
    Transform& candy = candyInStick->transform();
    candy.SetLocalScale(candy.localScale() + glm::vec3(kWindStep));
    if (candy.localScale().x >= 1) {
        isScale_ = false;
        DoneMaking();
        if (AudioSource* source = machineSoundSource_.Get()) source->Stop();
    }
}

void MakingScene::OnPointerUp() {}

void MakingScene::DoneMaking() {
    Log::Info("making: the candy is done");
    isDone_ = true;
    LockSwitches();
    if (help) help->StopHelp();
    if (Item* item = selectedItem_.Get())
        item->EnableDrag(false);  // lifting the finger leaves it here
    if (stick) {
        // It stands on the spindle, in the pan behind the machine's front.
        StandStickInMachine();
        Transform& t = stick->transform();
        t.SetLocalEulerAngles({0, 0, 0});
        if (stickSlot)
            t.SetLocalPosition({0, 0, 0});
        else
            t.SetLocalPosition({0, -115, 0});
        Tween::Scale(t, t.localScale() * 1.1f, 0.45f)
            .SetLoops(-1, LoopType::PingPong);  // the candy pulses
    }
    if (candyInMachine) candyInMachine->SetActive(false);
    Invoke("ShowNextButton", 0.85f);
}

// The machine has done its work: its switches take no more presses.
void MakingScene::LockSwitches() {
    for (GameObject* button : {onButton.Get(), offButton.Get()}) {
        if (auto* b = button ? button->GetComponent<Button>() : nullptr) b->SetEnabled(false);
    }
}

// The scene's own motion only: the settings menu may be sliding at this moment.
void MakingScene::StopMotion() {
    Tween::KillTarget(gameObject());
    for (GameObject* g : {stick.Get(), candyInStick.Get(), candyInMachine.Get(),
                          sugarInMachine.Get(), bowl ? &bowl->gameObject() : nullptr}) {
        if (g) Tween::KillTarget(*g);
    }
}

void MakingScene::ShowNextButton() {
    StopMotion();  // the pulse and the flip stop where they are
    if (settingButton)
        settingButton->ShowNextButton(kSceneAfterMaking, true, true);
    else
        Log::Warning("making scene: no settings button to offer the next scene");
}

// ---------------------------------------------------------------- the items' messages

void MakingScene::SetSelectedItem(Item* item) {
    if (sfx) sfx->PlaySoundEffect(itemPick);
    selectedItem_ = item;
}

void MakingScene::ItemReleased(Item* item) {
    if (sfx) sfx->PlaySoundEffect(itemRelease);
    if (help) help->StopHelp();
    if (!item || !stick || &item->gameObject() != stick.Get()) return;
    isScale_ = false;  // home, not in the pan
    // The stick back at home without a candy: show again how to wind one.
    if (stickReady_) ShowStickCarryHelp();
}

void MakingScene::ItemOnTriggerEnter(GameObject*) {
    if (help) help->StopHelp();
    const Item* item = selectedItem_.Get();
    if (!item) return;
    const std::string& name = item->gameObject().name();
    if (name == ObjectName::kBowl)
        PutSugar();
    else if (name == ObjectName::kCandyStick && machineOn_) {  // winds only with the machine on
        isScale_ = true;
        StandStickInMachine();
    }
}

void MakingScene::ItemOnTriggerExit(GameObject*) {
    Item* item = selectedItem_.Get();
    if (!item || item->gameObject().name() != ObjectName::kCandyStick) return;
    isScale_ = false;
    if (!isDone_ && item->isHoldingItem) item->RaiseAboveScene();  // out of the pan: in front again
}

}  // namespace vz
