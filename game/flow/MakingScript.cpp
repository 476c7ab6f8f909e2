// The making scene: pouring, switching on, winding and moving on.
#include "game/flow/MakingScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "game/ads/AdsManager.h"
#include "game/components/Help.h"
#include "game/components/Item.h"
#include "game/shell/SettingsButton.h"
#include "game/shell/Sfx.h"
#include "game/state/GameProps.h"
#include "game/state/Names.h"
#include "game/state/ResourcePaths.h"

namespace vz {

VZ_REGISTER(MakingScript, Component) {
    t.Field("bowl", &MakingScript::bowl);
    t.Field("bowlSugarImage", &MakingScript::bowlSugarImage);
    t.Field("stick", &MakingScript::stick);
    t.Field("candyInStick", &MakingScript::candyInStick);
    t.Field("sugarInMachine", &MakingScript::sugarInMachine);
    t.Field("candyInMachine", &MakingScript::candyInMachine);
    t.Field("sparkleMaterial", &MakingScript::sparkleMaterial);
    t.Field("onButton", &MakingScript::onButton);
    t.Field("offButton", &MakingScript::offButton);
    t.Field("lid", &MakingScript::lid);
    t.Field("frame", &MakingScript::frame);
    t.Field("settingButton", &MakingScript::settingButton);
    t.Field("rectTransform", &MakingScript::rectTransform);
    t.Field("sfx", &MakingScript::sfx);
    t.Field("itemPick", &MakingScript::itemPick);
    t.Field("itemRelease", &MakingScript::itemRelease);
    t.Field("itemIn", &MakingScript::itemIn);
    t.Field("itemOut", &MakingScript::itemOut);
    t.Field("switchSound", &MakingScript::switchSound);
    t.Field("candyMachine", &MakingScript::candyMachine);
    t.Field("sugarPourSound", &MakingScript::sugarPourSound);
    t.Field("completeSound", &MakingScript::completeSound);
    t.Field("help", &MakingScript::help);
    t.Field("completeParticles", &MakingScript::completeParticles);
    t.Operation("SetSelectedItem", &MakingScript::SetSelectedItem);
    t.Operation("ItemReleased", &MakingScript::ItemReleased);
    t.Operation("ItemOnTriggerEnter", &MakingScript::ItemOnTriggerEnter);
    t.Operation("ItemOnTriggerExit", &MakingScript::ItemOnTriggerExit);
    t.Operation("OnMachine", &MakingScript::OnMachine);
    t.Operation("OffMachine", &MakingScript::OffMachine);
    t.Operation("OnDrag", &MakingScript::OnDrag);
    t.Operation("OnPointerUp", &MakingScript::OnPointerUp);
    t.Operation("SetupItems", &MakingScript::SetupItems);
    t.Operation("ShowBowlHelp", &MakingScript::ShowBowlHelp);
    t.Operation("ShowButtonHelp", &MakingScript::ShowButtonHelp);
    t.Operation("PutSugar", &MakingScript::PutSugar);
    t.Operation("DoneMaking", &MakingScript::DoneMaking);
    t.Operation("ShowNextButton", &MakingScript::ShowNextButton);
}

namespace {
constexpr float kWindStep = 0.002f;  // candy scale added per drag event inside the machine
constexpr const char* kNextScene = "Decoration Scene";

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

AudioSource* MakingScript::machineSoundSource() const {
    return machineSoundSource_.Get();
}
Item* MakingScript::selectedItem() const {
    return selectedItem_.Get();
}

// ---------------------------------------------------------------- start and set-up

void MakingScript::Start() {
    if (bowl) {
        const glm::vec3 laidOut = bowl->localPosition();
        bowl->SetLocalPosition({560, laidOut.y, 0});
        Tween::MoveLocalX(*bowl, laidOut.x, 0.5f)
            .SetDelay(0.6f)
            .SetEase(Ease::OutBack)
            .OnComplete(IfAlive(this, &MakingScript::ShowBowlHelp));
    }
    if (sfx) sfx->PlaySoundEffectAfter(itemIn, 0.7f);
    if (AdsManager* manager = AdsManager::Find(world())) manager->ShowAdmobInterstitial();
    SetupItems();
}

void MakingScript::SetupItems() {
    const GameProps& props = GameProps::GetInstance();
    Resources& resources = world().resources();
    auto sprite = [&resources](const std::string& path) { return resources.Load<Sprite>(path); };
    const auto sugar = sprite(ResourcePath::SugarBowl(props.flavorNum));
    Show(bowlSugarImage.Get(), sugar);
    if (sparkleMaterial) {
        if (auto texture = resources.Load<Texture2D>(ResourcePath::Sparkles(props.flavorNum))) {
            sparkleMaterial->mainTexture = std::move(texture);
        }
    }
    if (auto stickSprite = sprite(ResourcePath::Stick(props.stickNum))) {
        Show(ImageOf(stick.Get()), stickSprite);
        if (Item* item = ItemOf(stick.Get())) item->origionalSprite = stickSprite;
    }
    Show(ImageOf(candyInStick.Get()),
         sprite(ResourcePath::CottonCandy(props.shapeNum, props.flavorNum)));
    Show(ImageOf(candyInMachine.Get()), sprite(ResourcePath::CandyInMachine(props.flavorNum)));
    Show(ImageOf(sugarInMachine.Get()), sugar);
}

// ---------------------------------------------------------------- the bowl

void MakingScript::ShowBowlHelp() {
    if (Item* item = bowl ? ItemOf(&bowl->gameObject()) : nullptr) item->EnableDrag(true);
    if (!help || !bowl || !candyInMachine) return;
    help->transform().SetPosition(bowl->position());
    ShowHelp(help->transform().position(), candyInMachine->transform(), {-0.5f, -0.5f, 0},
             {-0.6f, -0.3f, 0});
}

void MakingScript::ShowHelp(glm::vec3 fromPos, const Transform& to, glm::vec3 fromOffset,
                            glm::vec3 toOffset) {
    const glm::vec3 target = to.position();
    help->ShowHelp(fromPos + fromOffset, {target.x + toOffset.x, target.y + toOffset.y, target.z},
                   0.5f, false);
}

void MakingScript::PutSugar() {
    if (Item* item = selectedItem_.Get())
        item->canDrag = false;  // taken over: the release leaves it
    if (!bowl) return;
    Log::Info("making: the bowl pours");
    bowl->SetLocalPosition({140, 102, 0});
    Transform& bowlTransform = *bowl;
    Tween pour = Tween::Sequence(&gameObject())
                     .Append(Tween::RotateZ(bowlTransform, 45, 0.75f).SetEase(Ease::OutBack))
                     .AppendCallback(IfAlive(this, &MakingScript::Pour))
                     .AppendInterval(0.2f);
    if (sugarInMachine) pour.Append(Tween::MoveLocalY(sugarInMachine->transform(), -5, 2.75f));
    pour.AppendCallback(IfAlive(this,
                                [](MakingScript& m) {
                                    if (m.completeParticles) m.completeParticles->Play();
                                    if (m.sfx) m.sfx->PlaySoundEffect(m.completeSound);
                                }))
        .Append(Tween::RotateZ(bowlTransform, 0, 0.75f).SetEase(Ease::InBack))
        .AppendInterval(0.15f)
        .AppendCallback(IfAlive(this,
                                [](MakingScript& m) {
                                    if (!m.bowl) return;
                                    Tween::MoveLocalX(*m.bowl, 510, 0.45f);  // slides away
                                    if (m.sfx) m.sfx->PlaySoundEffect(m.itemOut);
                                }))
        .AppendCallback(IfAlive(this, &MakingScript::ShowButtonHelp));
}

void MakingScript::Pour() {
    if (!bowl) return;
    if (auto* grains = bowl->gameObject().GetComponentInChildren<ParticleSystem>()) grains->Play();
    if (sfx) sfx->PlaySoundEffect(sugarPourSound);
    Transform* bowlRect = bowl->Find(ObjectName::kBowlRect);
    if (bowlRect && bowlRect->childCount() > 0)
        Tween::MoveLocalY(*bowlRect->GetChild(0), -98, 2.75f);
}

// ---------------------------------------------------------------- the machine

void MakingScript::ShowButtonHelp() {
    if (auto* button = onButton ? onButton->GetComponent<Button>() : nullptr)
        button->SetEnabled(true);
    if (!help || !onButton) return;
    help->transform().SetPosition(onButton->transform().position() + glm::vec3(-0.35f, -0.35f, 0));
    help->ShowBlinkHelp(1.5f);
}

void MakingScript::OnMachine() {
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
    if (auto* sugar = ImageOf(sugarInMachine.Get())) Tween::Alpha(*sugar, 0, 1);

    Tween start = Tween::Sequence(&gameObject());
    if (candyInMachine) start.Append(Tween::Scale(candyInMachine->transform(), glm::vec3(1), 1));
    start.AppendCallback(IfAlive(this, &MakingScript::VezeviZerorInMachineAnimation));
    if (stick) {
        start.Append(Tween::MoveLocalX(stick->transform(), 190, 0.5f)
                         .OnStart(IfAlive(this, [](MakingScript& m) {
                             if (m.sfx) m.sfx->PlaySoundEffectAfter(m.itemIn, 0.2f);
                         })));
        start.AppendInterval(0.15f).Append(Tween::Rotate(stick->transform(), {0, 0, 120}, 0.45f));
    }
    start.AppendCallback(IfAlive(this, &MakingScript::ShowStickHelp));
}

void MakingScript::VezeviZerorInMachineAnimation() {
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
        .AppendCallback(IfAlive(this, &MakingScript::VezeviZerorInMachineAnimation));
}

void MakingScript::OffMachine() {
    if (help) help->StopHelp();
    if (sfx) sfx->PlayButtonSound();
    if (auto* animator = frame ? frame->GetComponent<Animator>() : nullptr)
        animator->SetEnabled(false);
    if (AudioSource* source = machineSoundSource_.Get()) source->Stop();
}

// ---------------------------------------------------------------- the stick

void MakingScript::ShowStickHelp() {
    if (Item* item = ItemOf(stick.Get())) {
        item->ResetStartPosition();
        item->startRotation = stick->transform().eulerAngles();
    }
    if (!help) return;
    help->StopHelp();
    Transform& hand = help->transform();
    hand.SetLocalPosition({57, -6, 0});
    help->ShowBackNForthHelp({-180, hand.localPosition().y, 0}, 0.5f, 1.2f);
}

void MakingScript::OnDrag(const PointerEvent& e) {
    if (!isScale_ || !rectTransform || !stick || !candyInStick) return;
    glm::vec2 local;
    if (!world().camera().ScreenToRectLocal(*rectTransform, e.position, local)) return;
    stick->transform().SetLocalPosition({local.x, local.y, 0});
    Transform& candy = candyInStick->transform();
    candy.SetLocalScale(candy.localScale() + glm::vec3(kWindStep));
    if (candy.localScale().x >= 1) {
        isScale_ = false;
        DoneMaking();
        if (AudioSource* source = machineSoundSource_.Get()) source->Stop();
    }
}

void MakingScript::OnPointerUp() {}

void MakingScript::DoneMaking() {
    Log::Info("making: the candy is done");
    if (help) help->StopHelp();
    if (Item* item = selectedItem_.Get())
        item->EnableDrag(false);  // lifting the finger leaves it here
    if (stick) {
        Transform& t = stick->transform();
        t.SetEulerAngles({0, 0, 0});
        t.SetLocalPosition({0, -115, 0});
        Tween::Scale(t, glm::vec3(1.1f), 0.45f)
            .SetLoops(-1, LoopType::PingPong);  // the candy pulses
    }
    if (candyInMachine) candyInMachine->SetActive(false);
    Invoke("ShowNextButton", 0.85f);
}

void MakingScript::ShowNextButton() {
    Tween::KillAll();  // the pulse and the flip stop where they are
    if (settingButton)
        settingButton->ShowNextButton(kNextScene, true, true);
    else
        Log::Warning("making scene: no settings button to offer the next scene");
}

// ---------------------------------------------------------------- the items' messages

void MakingScript::SetSelectedItem(Item* item) {
    if (sfx) sfx->PlaySoundEffect(itemPick);
    selectedItem_ = item;
}

void MakingScript::ItemReleased(Item*) {
    if (sfx) sfx->PlaySoundEffect(itemRelease);
    if (help) help->StopHelp();
}

void MakingScript::ItemOnTriggerEnter(GameObject*) {
    if (help) help->StopHelp();
    const Item* item = selectedItem_.Get();
    if (!item) return;
    const std::string& name = item->gameObject().name();
    if (name == ObjectName::kBowl)
        PutSugar();
    else if (name == ObjectName::kCandyStick)
        isScale_ = true;
}

void MakingScript::ItemOnTriggerExit(GameObject*) {
    const Item* item = selectedItem_.Get();
    if (item && item->gameObject().name() == ObjectName::kCandyStick) isScale_ = false;
}

}  // namespace vz
