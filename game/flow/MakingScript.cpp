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

// Runs candy making as a chain in which one stage starts the next. Tween callbacks carry it from
// the bowl's slide-in through the pour, the switch hint and the stick's swing, while item messages
// and drag events take over where the player acts. Flags keep the order: machineOn_ lets the
// stick's trigger start winding, isScale_ lets drags grow the candy, stickReady_ lets the stick's
// hint come back, and isDone_ closes the switches. Sequences are tied to this object and single
// tweens to what they move, which is how StopMotion finds them before the next button is offered.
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
    t.Field("stickHint", &MakingScript::stickHint);
    t.Field("stickSlot", &MakingScript::stickSlot);
    t.Field("whileRunning", &MakingScript::whileRunning);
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
// The local x at which a transform is just out of view beyond the window's right edge.
float OffStageX(const Transform& t) {
    // The cast only serves to reach AsRect; nothing is changed here. A transform that is no rect
    // gets a shift of 0 and so keeps its own x.
    const RectTransform* rect = const_cast<Transform&>(t).AsRect();
    return t.localPosition().x + (rect ? OffStageShiftX(*rect, StageSide::Right) : 0.0f);
}
// Changes x alone, so a later move along x is enough to bring the object to its laid-out place.
void ParkOffStage(Transform& t) {
    const glm::vec3 at = t.localPosition();
    t.SetLocalPosition({OffStageX(t), at.y, at.z});
}

// A candy that starts at scale 0.2, for example, needs about 0.8 / 0.002 = 400 drag events to
// reach full size.
constexpr float kWindStep = 0.002f;  // candy scale added per drag event inside the machine
constexpr const char* kSceneAfterMaking = SceneName::kDecoration;
constexpr float kStickInX = 190;  // where the stick swings in to, turned by kStickTurn
constexpr float kStickTurn = 120;
// Canvas units: the finger holds the stick this far up from its pivot (the item's hold
// offset), and the hint's winding swings this far to either side.
constexpr glm::vec3 kGripUp{0, 100, 0};
constexpr glm::vec3 kWindSwing{70, 0, 0};

// Null in gives null out, so callers can pass an unset reference's Get() and test only the result.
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
    // Both wait beyond the right edge of the window, however wide it is.
    if (bowl) parkedForWidth_ = StageSize(*bowl).x;
    if (stick) ParkOffStage(stick->transform());
    if (bowl) {
        // Read before parking overwrites it: this x is where the slide has to end.
        const glm::vec3 laidOut = bowl->localPosition();
        ParkOffStage(*bowl);
        // During the 0.6 s delay bowlAway_ is still true and Update may park the bowl again. Once
        // the slide starts the flag is down, so a change of window width no longer pulls the bowl
        // back out.
        Tween::MoveLocalX(*bowl, laidOut.x, 0.5f)
            .SetDelay(0.6f)
            .OnStart(IfAlive(this, [](MakingScript& m) { m.bowlAway_ = false; }))
            .SetEase(Ease::OutBack)
            .OnComplete(IfAlive(this, &MakingScript::ShowBowlHelp));
    }
    // Parking changed only x, so y is still the one the scene laid out. OnMachine and
    // ShowStickHelp hand this place to the item as its start position.
    if (const RectTransform* rect = stick ? stick->rectTransform() : nullptr)
        stickHome_ = {kStickInX, rect->anchoredPosition().y};
    // Heard 0.1 s after the bowl begins to move.
    if (sfx) sfx->PlaySoundEffectAfter(itemIn, 0.7f);
    if (AdsManager* manager = AdsManager::Find(world())) manager->ShowAdmobInterstitial();
    SetupItems();
}

// Compares the canvas width with the one last parked for, so positions are rewritten only when it
// changes. The bowl is the measure for both objects. The two flags leave out whatever is already
// in play, which parking would snatch from view.
void MakingScript::Update() {
    if (!bowl) return;
    const float width = StageSize(*bowl).x;
    if (width == parkedForWidth_) return;
    parkedForWidth_ = width;
    if (stick && !machineOn_) ParkOffStage(stick->transform());
    if (bowl && bowlAway_) ParkOffStage(*bowl);
}

// The one source for both SetupItems and ForeseePictures, so the pictures foreseen are the ones
// later shown. An image in a pair may be null when the scene leaves it unset, and both callers
// have to allow for that.
std::vector<std::pair<Image*, std::shared_ptr<Sprite>>> MakingScript::ChosenPictures() const {
    const GameProps& props = GameProps::GetInstance();
    Resources& resources = world().resources();
    auto sprite = [&resources](const std::string& path) { return resources.Load<Sprite>(path); };
    // The sugar and the stick are each loaded once and dress two images: sugar in the bowl and in
    // the machine, the stick itself and its copy in the hint.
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

void MakingScript::ForeseePictures(PictureForesight& foresight) const {
    for (const auto& [image, sprite] : ChosenPictures()) {
        if (image) foresight.Add(sprite.get(), *image);
    }
}

void MakingScript::SetupItems() {
    const GameProps& props = GameProps::GetInstance();
    Resources& resources = world().resources();
    if (sparkleMaterial) {
        // The material keeps the texture it has when the numbered one does not load.
        if (auto texture = resources.Load<Texture2D>(ResourcePath::Sparkles(props.flavorNum))) {
            sparkleMaterial->mainTexture = std::move(texture);
        }
    }
    for (const auto& [image, sprite] : ChosenPictures()) Show(image, sprite);
    // The item holds a stick sprite of its own besides the one on its image, so the chosen stick
    // has to be set in both places.
    if (Item* item = ItemOf(stick.Get())) {
        if (auto stickSprite = resources.Load<Sprite>(ResourcePath::Stick(props.stickNum)))
            item->origionalSprite = std::move(stickSprite);
    }
}

// ---------------------------------------------------------------- the bowl

void MakingScript::ShowBowlHelp() {
    // Dragging is enabled ahead of the checks for the hint, so a scene without a hand still lets
    // the player carry the bowl.
    if (Item* item = bowl ? ItemOf(&bowl->gameObject()) : nullptr) item->EnableDrag(true);
    if (!help || !bowl || !candyInMachine) return;
    help->transform().SetPosition(bowl->position());
    ShowHelp(help->transform().position(), candyInMachine->transform(), {-0.5f, -0.5f, 0},
             {-0.6f, -0.3f, 0});
}

// Needs help to be set; the caller checks it. Offsets are added to world positions, and the target
// keeps its own z. For example, a target at (2, 1, 0) with toOffset (-0.6, -0.3, 0) sends the hand
// to (1.4, 0.7, 0).
void MakingScript::ShowHelp(glm::vec3 fromPos, const Transform& to, glm::vec3 fromOffset,
                            glm::vec3 toOffset) {
    const glm::vec3 target = to.position();
    help->ShowHelp(fromPos + fromOffset, {target.x + toOffset.x, target.y + toOffset.y, target.z},
                   0.5f, false);
}

// Starts when the carried bowl enters the trigger. With sugarInMachine set, the steps before the
// slide out last 0.75 + 0.2 + 2.75 + 0.75 + 0.15 = 4.6 s; without it the 2.75 s drop out and the
// rest follows on.
void MakingScript::PutSugar() {
    if (Item* item = selectedItem_.Get())
        item->canDrag = false;  // taken over: the release leaves it
    if (!bowl) return;
    Log::Info("making: the bowl pours");
    // One fixed pouring place, wherever in the trigger the finger had the bowl, so the tilt looks
    // the same each time.
    bowl->SetLocalPosition({140, 102, 0});
    Transform& bowlTransform = *bowl;
    Tween pour = Tween::Sequence(&gameObject())
                     .Append(Tween::RotateZ(bowlTransform, 45, 0.75f).SetEase(Ease::OutBack))
                     .AppendCallback(IfAlive(this, &MakingScript::Pour))
                     .AppendInterval(0.2f);
    // Lasts as long as the sugar's move in Pour, which began 0.2 s earlier, so the two run almost
    // together.
    if (sugarInMachine) pour.Append(Tween::MoveLocalY(sugarInMachine->transform(), -5, 2.75f));
    pour.AppendCallback(IfAlive(this,
                                [](MakingScript& m) {
                                    if (m.completeParticles) m.completeParticles->Play();
                                    if (m.sfx) m.sfx->PlaySoundEffect(m.completeSound);
                                }))
        .Append(Tween::RotateZ(bowlTransform, 0, 0.75f).SetEase(Ease::InBack))
        .AppendInterval(0.15f)
        .AppendCallback(
            IfAlive(this,
                    [](MakingScript& m) {
                        if (!m.bowl) return;
                        // The exit x is worked out when the slide begins, not when the sequence is
                        // built, so a window resized during the pour is still cleared. The slide
                        // is a tween of its own, and the sequence goes on to ShowButtonHelp
                        // without waiting for its 0.45 s. bowlAway_ rises only at the end, so
                        // Update does not park a bowl that is still moving.
                        Tween::MoveLocalX(*m.bowl, OffStageX(*m.bowl), 0.45f)
                            .OnComplete(IfAlive(&m, [](MakingScript& s) { s.bowlAway_ = true; }));
                        if (m.sfx) m.sfx->PlaySoundEffect(m.itemOut);
                    }))
        .AppendCallback(IfAlive(this, &MakingScript::ShowButtonHelp));
}

// Called by PutSugar's sequence once the bowl is tilted; grains, sound and the sugar's move start
// together. Each part is optional, and a missing one does not hold up the others.
void MakingScript::Pour() {
    if (!bowl) return;
    if (auto* grains = bowl->gameObject().GetComponentInChildren<ParticleSystem>()) grains->Play();
    if (sfx) sfx->PlaySoundEffect(sugarPourSound);
    // What moves is the first child of this object; childCount is checked because GetChild(0)
    // needs one to exist.
    Transform* bowlRect = bowl->Find(ObjectName::kBowlRect);
    if (bowlRect && bowlRect->childCount() > 0)
        Tween::MoveLocalY(*bowlRect->GetChild(0), -98, 2.75f);
}

// ---------------------------------------------------------------- the machine

void MakingScript::ShowButtonHelp() {
    // Enabled whether or not there is a hand to point at it, since the steps that follow wait for
    // this press.
    if (auto* button = onButton ? onButton->GetComponent<Button>() : nullptr)
        button->SetEnabled(true);
    if (!help || !onButton) return;
    help->transform().SetPosition(onButton->transform().position() + glm::vec3(-0.35f, -0.35f, 0));
    help->ShowBlinkHelp(1.5f);
}

// Switches on sound, animation and smoke at once, then queues the slower part: 1 s for the candy
// to grow, 0.5 s for the stick to slide in, a 0.15 s pause and 0.45 s for its turn. With both
// objects set, ShowStickHelp therefore comes 2.1 s after the press.
void MakingScript::OnMachine() {
    if (isDone_) return;
    Log::Info("making: the machine is on");
    if (help) help->StopHelp();
    if (sfx) sfx->PlaySoundEffect(switchSound);
    // The source made at the first switch-on is kept, so a later press plays it again instead of
    // adding a second one.
    if (AudioSource* source = machineSoundSource_.Get())
        source->Play();
    else if (sfx)
        machineSoundSource_ = sfx->PlaySoundEffectOnNewSource(candyMachine, true);
    if (auto* animator = frame ? frame->GetComponent<Animator>() : nullptr)
        animator->SetEnabled(true);
    if (offButton) offButton->SetActive(true);
    ShowRunning(true);
    // From here Update no longer parks the stick, and its trigger may start winding.
    machineOn_ = true;
    if (Item* item = ItemOf(stick.Get())) {
        // The finger may take it on its way in; let go, it goes to where it is heading, not
        // back to where it waited.
        item->startPosition = {stickHome_, 0};
        item->EnableDrag(true);
    }
    // Fades over the same 1 s in which the candy grows, so the sugar seems to turn into candy.
    if (auto* sugar = ImageOf(sugarInMachine.Get())) Tween::Alpha(*sugar, 0, 1);

    Tween start = Tween::Sequence(&gameObject());
    if (candyInMachine) start.Append(Tween::Scale(candyInMachine->transform(), glm::vec3(1), 1));
    // Must wait for the growth to end: the flip sets the scale outright and would fight the tween
    // that is still changing it.
    start.AppendCallback(IfAlive(this, &MakingScript::VezeviZerorInMachineAnimation));
    if (stick) {
        start.Append(Tween::MoveLocalX(stick->transform(), kStickInX, 0.5f)
                         .OnStart(IfAlive(this, [](MakingScript& m) {
                             // Asked for as the slide starts; called while the sequence is being
                             // built, it would sound far too early.
                             if (m.sfx) m.sfx->PlaySoundEffectAfter(m.itemIn, 0.2f);
                         })));
        start.AppendInterval(0.15f).Append(
            Tween::Rotate(stick->transform(), {0, 0, kStickTurn}, 0.45f));
    }
    start.AppendCallback(IfAlive(this, &MakingScript::ShowStickHelp));
}

// Mirrors the candy by setting its x scale to -1 and then 1, holding each for 0.1 s, so it flips
// back and forth five times a second. Each round is a new sequence that ends by calling this
// method again, and it goes on until StopMotion kills the sequences of this object.
void MakingScript::VezeviZerorInMachineAnimation() {
    if (!candyInMachine) return;
    const Ref<GameObject> candy = candyInMachine;
    // Holds a Ref and looks the object up at each call, so a candy destroyed between two flips is
    // passed over.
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
    if (isDone_) return;
    if (help) help->StopHelp();
    if (sfx) sfx->PlayButtonSound();
    if (auto* animator = frame ? frame->GetComponent<Animator>() : nullptr)
        animator->SetEnabled(false);
    // Stopped but not let go: OnMachine plays the same source again.
    if (AudioSource* source = machineSoundSource_.Get()) source->Stop();
    ShowRunning(false);
}

void MakingScript::ShowRunning(bool running) {
    for (const Ref<GameObject>& object : whileRunning) {
        if (GameObject* g = object.Get()) g->SetActive(running);
    }
}

// ---------------------------------------------------------------- the stick

void MakingScript::ShowStickHelp() {
    // Its home is where it swung in to, even when the finger took it on the way: a release
    // brings it back there.
    Item* item = ItemOf(stick.Get());
    if (item) {
        item->startPosition = {stickHome_, 0};
        item->startRotation = {0, 0, kStickTurn};
    }
    // Set before the early return below. If the finger holds the stick at this moment,
    // ItemReleased finds the flag up and shows the hint then.
    stickReady_ = true;
    if (item && item->isHoldingItem) return;  // shown once it is let go
    ShowStickCarryHelp();
}

// The hand presses where the finger takes the stick, carries it (with a picture of it) to where
// it stands in the machine, and moves about as winding does.
void MakingScript::ShowStickCarryHelp() {
    if (!help || !stick || isDone_) return;
    Transform& root = stick->transform().root();
    // Taking the root's position away from a transformed point turns a canvas offset into a world
    // offset. With a canvas scale of 0.01 and no rotation, kGripUp becomes (0, 1, 0) and
    // kWindSwing (0.7, 0, 0).
    const glm::vec3 origin = root.position();
    // Goes through the stick's own transform, so the point follows its turn. The offset at the
    // slot goes through the root instead and leaves that turn out.
    const glm::vec3 grip = stick->transform().TransformPoint(kGripUp);
    const glm::vec3 slot = stickSlot ? stickSlot->position() : stick->transform().position();
    if (stickHint) stickHint->SetActive(true);
    help->ShowCarryHelp(grip, slot + root.TransformPoint(kGripUp) - origin,
                        root.TransformPoint(kWindSwing) - origin, 0.5f);
}

// Drawn behind the machine's front, so the candy winds in the pan.
void MakingScript::StandStickInMachine() {
    // Called when winding starts and again by DoneMaking; the parent check makes the second call
    // do nothing.
    if (!stick || !stickSlot) return;
    Transform& t = stick->transform();
    if (t.parent() == stickSlot.Get()) return;
    t.SetParent(stickSlot.Get(), true);
}

// Acts only between the stick's entering the machine and its leaving, being let go or being
// finished. The finger's screen point is turned into a point in rectTransform's space, and if that
// fails the event neither moves the stick nor grows the candy.
void MakingScript::OnDrag(const PointerEvent& e) {
    if (!isScale_ || !rectTransform || !stick || !candyInStick) return;
    glm::vec2 local;
    if (!world().camera().ScreenToRectLocal(*rectTransform, e.position, local)) return;
    // Placed through the world: while winding it stands in the machine, not on the canvas.
    stick->transform().SetPosition(rectTransform->TransformPoint({local.x, local.y, 0}));
    Transform& candy = candyInStick->transform();
    // Every event that gets here adds the same step, however far the finger went, so winding
    // counts moves and not distance.
    candy.SetLocalScale(candy.localScale() + glm::vec3(kWindStep));
    if (candy.localScale().x >= 1) {
        // Lowered at once, so the next drag event returns at the guard above instead of finishing
        // the candy again.
        isScale_ = false;
        DoneMaking();
        if (AudioSource* source = machineSoundSource_.Get()) source->Stop();
    }
}

void MakingScript::OnPointerUp() {}

void MakingScript::DoneMaking() {
    Log::Info("making: the candy is done");
    // Raised first, because the switches, the stick's hint and the trigger exit all test it to
    // leave a finished candy alone.
    isDone_ = true;
    LockSwitches();
    if (help) help->StopHelp();
    if (Item* item = selectedItem_.Get())
        item->EnableDrag(false);  // lifting the finger leaves it here
    if (stick) {
        // It stands on the spindle, in the pan behind the machine's front.
        StandStickInMachine();
        Transform& t = stick->transform();
        // Comes after the change of parent, so zero angles and zero position are those of the
        // slot. Without a slot the stick stays under the parent it has and stands at y -115 there.
        t.SetLocalEulerAngles({0, 0, 0});
        if (stickSlot)
            t.SetLocalPosition({0, 0, 0});
        else
            t.SetLocalPosition({0, -115, 0});
        // Swings between the present scale and 1.1 times it, without end, until ShowNextButton
        // calls StopMotion.
        Tween::Scale(t, t.localScale() * 1.1f, 0.45f)
            .SetLoops(-1, LoopType::PingPong);  // the candy pulses
    }
    if (candyInMachine) candyInMachine->SetActive(false);
    // One swing out and back takes 0.9 s, so after 0.85 s the pulse is stopped close to its
    // starting size.
    Invoke("ShowNextButton", 0.85f);
}

// The machine has done its work: its switches take no more presses.
void MakingScript::LockSwitches() {
    for (GameObject* button : {onButton.Get(), offButton.Get()}) {
        if (auto* b = button ? button->GetComponent<Button>() : nullptr) b->SetEnabled(false);
    }
}

// The scene's own motion only: the settings menu may be sliding at this moment.
void MakingScript::StopMotion() {
    // Ends the sequences built on this object, among them the flip that keeps starting itself
    // again. The single tweens belong to the objects they move, so those are killed one by one
    // below.
    Tween::KillTarget(gameObject());
    for (GameObject* g : {stick.Get(), candyInStick.Get(), candyInMachine.Get(),
                          sugarInMachine.Get(), bowl ? &bowl->gameObject() : nullptr}) {
        if (g) Tween::KillTarget(*g);
    }
}

void MakingScript::ShowNextButton() {
    StopMotion();  // the pulse and the flip stop where they are
    if (settingButton)
        settingButton->ShowNextButton(kSceneAfterMaking, true, true);
    else
        Log::Warning("making scene: no settings button to offer the next scene");
}

// ---------------------------------------------------------------- the items' messages

void MakingScript::SetSelectedItem(Item* item) {
    if (sfx) sfx->PlaySoundEffect(itemPick);
    // The trigger messages bring only the other object, so their handlers rely on this to know
    // what is being carried. ItemReleased does not clear it.
    selectedItem_ = item;
}

void MakingScript::ItemReleased(Item* item) {
    if (sfx) sfx->PlaySoundEffect(itemRelease);
    if (help) help->StopHelp();
    // Only the stick needs more than this; for the bowl, a release just plays the sound and hides
    // the hand.
    if (!item || !stick || &item->gameObject() != stick.Get()) return;
    // The candy keeps the scale it has reached, so the next winding goes on from there.
    isScale_ = false;  // home, not in the pan
    // The stick back at home without a candy: show again how to wind one.
    if (stickReady_) ShowStickCarryHelp();
}

// Tells the items apart by the name of the selected item's object, so the scene's names have to
// match those in ObjectName. The argument is not used.
void MakingScript::ItemOnTriggerEnter(GameObject*) {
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

void MakingScript::ItemOnTriggerExit(GameObject*) {
    Item* item = selectedItem_.Get();
    if (!item || item->gameObject().name() != ObjectName::kCandyStick) return;
    isScale_ = false;
    // A finished stick has to stay in its slot, so an exit that arrives after DoneMaking must not
    // raise it.
    if (!isDone_ && item->isHoldingItem) item->RaiseAboveScene();  // out of the pan: in front again
}

}  // namespace vz
