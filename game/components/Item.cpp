// The draggable item: pick-up, carry, release, contact reports and the idle animations.
#include "game/components/Item.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/components/ItemIdle.h"
#include "game/components/ItemListener.h"
#include "game/state/Names.h"

namespace vz {

// Carries an item with the finger and puts it back afterwards. Awake records the rest pose and
// picture; a press records the parent and sibling index, lifts the item to the top of the
// hierarchy and gives it a physics body, and a release undoes this from the recorded values.
// Between the two, trigger contacts with listed objects go to the ItemListener on the scene
// manager object, which also hears of pick-ups and releases. canDrag and isHoldingItem gate the
// drag and the release, so clearing either during a hold leaves the item for other code to place.
VZ_REGISTER(Item, Component) {
    t.Field("itemsToInteractWith", &Item::itemsToInteractWith);
    t.Field("holdPositionOffset", &Item::holdPositionOffset);
    t.Field("holdRotation", &Item::holdRotation);
    t.Field("useDefaultRotation", &Item::useDefaultRotation);
    t.Field("holdScale", &Item::holdScale);
    t.Field("useDefaultScale", &Item::useDefaultScale);
    t.Field("holdSprite", &Item::holdSprite);
    t.Field("canDrag", &Item::canDrag);
    t.Field("canAnimate", &Item::canAnimate);
    t.Field("randomAnimationTime", &Item::randomAnimationTime);
    t.Field("animType", &Item::animType);
    t.Operation("SetSceneManager", &Item::SetSceneManager);
    t.Operation("EnableDrag", &Item::EnableDrag);
    t.Operation("DoAnimate", &Item::DoAnimate);
    t.Operation("SetResetPosOnPointerUp", &Item::SetResetPosOnPointerUp);
    t.Operation("Reset", &Item::Reset);
    t.Operation("ResetStartPosition", &Item::ResetStartPosition);
    t.Operation("ResetSprite", &Item::ResetSprite);
    t.Operation("ResetParent", static_cast<void (Item::*)()>(&Item::ResetParent));
    t.Operation("ResetOriginalSprite", static_cast<void (Item::*)()>(&Item::ResetOriginalSprite));
    t.Operation("Animate", &Item::Animate);
}

namespace {
constexpr float kCarryCeiling = 0.78f;  // share of the screen height an item can be carried to

// Null when the item has no such child or the child carries no Image.
Image* FrontImage(const Transform& item) {
    Transform* front = item.Find(ObjectName::kImage);
    return front ? front->gameObject().GetComponent<Image>() : nullptr;
}
}  // namespace

void Item::Awake() {
    sceneManager_ = world().Find(ObjectName::kSceneManager);
    if (!sceneManager_) {
        Log::Warning(Cat("item \"", gameObject().name(), "\": no scene object \"",
                         ObjectName::kSceneManager, "\" to tell about pick-ups and contacts"));
    } else if (!Listener()) {
        Log::Warning(Cat("item \"", gameObject().name(), "\": nothing on \"",
                         ObjectName::kSceneManager, "\" listens to pick-ups and contacts"));
    }
    if (Transform* shadow = transform().Find(ObjectName::kShadow)) shadow_ = &shadow->gameObject();
    // The rest pose is recorded before the idle animation can start below, so Reset and a release
    // return to the pose the item had on waking.
    ResetStartPosition();
    startRotation = transform().localEulerAngles();
    startScale = transform().localScale();
    if (auto* image = GetComponent<Image>()) origionalSprite = image->sprite;
    // Made with the item, not when the first hint asks it to play: a component added mid-scene
    // is an allocation in the middle of play.
    if (animType != AnimationType::None) Idle();
    if (canAnimate && canDrag) Animate();
}

// ---------------------------------------------------------------- operations

void Item::SetSceneManager(GameObject* sceneManager) {
    sceneManager_ = sceneManager;
}

GameObject* Item::sceneManager() const {
    return sceneManager_.Get();
}

ItemListener* Item::Listener() const {
    GameObject* object = sceneManager_.Get();
    if (!object) return nullptr;
    // Searched anew at each call, so a listener added to or removed from the object later is taken
    // into account. The first component that implements the interface and is not being destroyed
    // wins.
    for (const auto& c : object->components()) {
        if (c->IsDestroying()) continue;
        if (auto* listener = dynamic_cast<ItemListener*>(c.get())) return listener;
    }
    return nullptr;
}

Rigidbody2D* Item::heldBody() const {
    return rigidBody_.Get();
}

void Item::EnableDrag(bool flag) {
    // Repeating the current value changes nothing: a hold in progress and the animation go on.
    if (flag == canDrag) return;
    // Switching drag off during a hold makes the coming release only remove the body; the item
    // keeps its raised parent, hold pose and place.
    isHoldingItem = false;
    canDrag = flag;
    if (canAnimate && flag)
        Animate();
    else
        StopAnimating();
}

void Item::DoAnimate(bool flag) {
    canAnimate = flag;
    if (flag)
        Animate();
    else
        StopAnimating();
}

void Item::SetResetPosOnPointerUp(bool flag) {
    canResetPosOnPointerUp_ = flag;
}

void Item::Reset() {
    // The parent must be restored before the position, because the start position is relative to
    // that parent.
    DestroyBody();
    ResetParent();
    if (RectTransform* rect = rectTransform())
        rect->SetAnchoredPosition({startPosition.x, startPosition.y});
    else
        transform().SetLocalPosition({startPosition.x, startPosition.y, 0});
    transform().SetLocalEulerAngles(startRotation);
    transform().SetLocalScale(startScale);
    ShowShadow(true);
    ShowSprite(origionalSprite);
}

void Item::ResetStartPosition() {
    // Anchored for a rect, local otherwise. Reset and OnPointerUp make the same choice when they
    // write it back, so the three must stay in step.
    if (const RectTransform* rect = rectTransform())
        startPosition = {rect->anchoredPosition(), 0};
    else
        startPosition = {transform().localPosition().x, transform().localPosition().y, 0};
}

void Item::ResetSprite() {
    ShowSprite(origionalSprite);
}

void Item::ResetParent() {
    // Before the first pick-up there is no place to go back to: it stays where it is.
    if (!hasStartParent_) return;
    if (GameObject* parent = startParent_.Get()) transform().SetParent(&parent->transform(), true);
    // Applied after the parent change, since the index counts among the new siblings. If the old
    // parent is gone, it applies under the present one.
    transform().SetSiblingIndex(siblingIndex_);
}

void Item::ResetParent(Transform* parent, int siblingIndex) {
    // With a null parent, a later ResetParent() leaves the parent alone and sets only the sibling
    // index. The next pick-up overwrites these values.
    startParent_ = parent ? &parent->gameObject() : nullptr;
    siblingIndex_ = siblingIndex;
    hasStartParent_ = true;
}

void Item::ResetOriginalSprite() {
    const auto* image = GetComponent<Image>();
    ResetOriginalSprite(image ? image->sprite : nullptr);
}

void Item::ResetOriginalSprite(std::shared_ptr<Sprite> sprite) {
    origionalSprite = std::move(sprite);
    // An item with a hold picture does not change its look here, even when it is not held; the new
    // picture appears at the next release or reset.
    if (!holdSprite) ShowSprite(origionalSprite);
}

void Item::RaiseAboveScene() {
    Transform& t = transform();
    Transform& root = t.root();
    if (&root == &t) return;
    t.SetParent(&root, true);
    // The item already counts among the root's children: with 10 of them, at indices 0 to 9, it
    // goes to 8 and one child stays in front of it.
    t.SetSiblingIndex(root.childCount() - 2);
}

// ---------------------------------------------------------------- the finger

void Item::OnPointerDown(const PointerEvent&) {
    if (!canDrag) return;
    isHoldingItem = true;
    Transform& t = transform();
    // Parent and index must be read before RaiseAboveScene, which changes both.
    startParent_ = t.parent() ? &t.parent()->gameObject() : nullptr;
    siblingIndex_ = t.GetSiblingIndex();
    hasStartParent_ = true;
    RaiseAboveScene();
    if (!useDefaultRotation) t.SetLocalEulerAngles(holdRotation);
    t.SetLocalScale(useDefaultScale ? startScale : holdScale);
    if (holdSprite) ShowSprite(holdSprite);
    // Contacts exist only while held: the body is there for the time of holding.
    Rigidbody2D* body = Physics2D::AddBody(gameObject());
    // Kinematic, so that gravity and forces do not pull the item away from the finger.
    if (body) body->SetKinematic(true);
    rigidBody_ = body;
    if (GameObject* shadow = shadow_.Get()) {
        Tween::KillTarget(*shadow);
        shadow->SetActive(false);
    }
    if (ItemListener* listener = Listener()) listener->SetSelectedItem(this);
    Tween::KillTarget(gameObject());
    StopAnimating();
}

void Item::OnDrag(const PointerEvent& e) {
    if (!canDrag || !isHoldingItem) return;
    const Camera& camera = world().camera();
    const float ceiling = kCarryCeiling * float(camera.screen().height);
    // On a screen 1000 pixels high the ceiling is 780: a finger at y 900 holds the item at 780,
    // while x still follows.
    const glm::vec2 p{e.position.x, std::min(e.position.y, ceiling)};
    Transform& t = transform();
    t.SetPosition(camera.ScreenToWorldPoint({p, Camera::kPlaneDistance}));
    // The position was set afresh from the finger just above, so the offset does not add up from
    // one drag event to the next. It is in the parent's local units.
    t.SetLocalPosition(t.localPosition() + holdPositionOffset);
}

void Item::OnPointerUp(const PointerEvent&) {
    // Comes before the check below, so the body goes even when drag was switched off during the
    // hold.
    DestroyBody();
    // Taken over by the scene controller (or never picked up): it stays as it is.
    if (!canDrag || !isHoldingItem) return;
    isHoldingItem = false;
    Transform& t = transform();
    // Keeps the world position, so without the reset below the item stays where it was dropped. It
    // also has to precede the position and sibling index, which are relative to this parent.
    if (GameObject* parent = startParent_.Get()) t.SetParent(&parent->transform(), true);
    if (canResetPosOnPointerUp_) {
        if (RectTransform* rect = rectTransform())
            rect->SetAnchoredPosition({startPosition.x, startPosition.y});
        else
            t.SetLocalPosition({startPosition.x, startPosition.y, 0});
    }
    t.SetLocalEulerAngles(startRotation);
    t.SetLocalScale(startScale);
    t.SetSiblingIndex(siblingIndex_);
    ShowShadow(true);
    ShowSprite(origionalSprite);
    // Told after everything is restored, so a listener that moves the item or changes its picture
    // is not overwritten by the steps above.
    if (ItemListener* listener = Listener()) listener->ItemReleased(this);
    if (canAnimate) Animate();
}

void Item::DestroyBody() {
    if (Rigidbody2D* body = rigidBody_.Get()) Object::Destroy(body);
    // Emptied at once, so a second call, such as Reset after a release, finds nothing to destroy.
    rigidBody_ = nullptr;
}

// ---------------------------------------------------------------- contacts

bool Item::Listed(const GameObject& other) const {
    // Matches the whole object name exactly; with an empty list no contact is reported.
    return std::find(itemsToInteractWith.begin(), itemsToInteractWith.end(), other.name()) !=
           itemsToInteractWith.end();
}

void Item::OnTriggerEnter2D(Collider2D& other) {
    GameObject& body = other.gameObject();
    if (!Listed(body)) return;
    if (ItemListener* listener = Listener()) listener->ItemOnTriggerEnter(&body);
}

void Item::OnTriggerExit2D(Collider2D& other) {
    GameObject& body = other.gameObject();
    if (!Listed(body)) return;
    if (ItemListener* listener = Listener()) listener->ItemOnTriggerExit(&body);
}

// ---------------------------------------------------------------- pictures and shadow

void Item::ShowSprite(const std::shared_ptr<Sprite>& sprite) {
    // The item's own image and, for an item with a shadow, the front child's image get the same
    // picture, each resized to it. Without a shadow the front child is left alone.
    if (auto* image = GetComponent<Image>()) {
        image->sprite = sprite;
        image->SetNativeSize();
    }
    if (!shadow_) return;
    if (Image* front = FrontImage(transform())) {
        front->sprite = sprite;
        front->SetNativeSize();
    }
}

void Item::ShowShadow(bool show) {
    if (GameObject* shadow = shadow_.Get()) shadow->SetActive(show);
}

// ---------------------------------------------------------------- idle animation

ItemIdle& Item::Idle() {
    // Reuses the component if it is there, so repeated calls do not pile up several. One is added
    // here only when animType was None on waking and changed later, or the component was removed.
    if (auto* idle = GetComponent<ItemIdle>()) return *idle;
    return *gameObject().AddComponent<ItemIdle>();
}

void Item::Animate() {
    if (animType != AnimationType::None) Idle().Play();
}

void Item::StopAnimating() {
    // Looks the component up directly rather than through Idle(), so that stopping does not create
    // one.
    if (auto* idle = GetComponent<ItemIdle>()) idle->Stop();
}

}  // namespace vz
