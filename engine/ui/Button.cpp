// Button.
#include "engine/ui/Button.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace vz {

// Turns pointer callbacks into clicks and keeps the target graphic's look in step with the
// button's state. Down, up and exit only update the press flags; LateUpdate reads them each frame
// to fire held repeats and then to pick the look. Clicks, repeats and calls from code all pass
// through Press, which checks again that the button may react.
VZ_REGISTER(Button, Component) {
    t.Field("onClick", &Button::onClick);
    t.Field("interactable", &Button::interactable);
    t.Field("targetGraphic", &Button::targetGraphic);
    t.Field("pressedSprite", &Button::pressedSprite);
    t.Field("disabledSprite", &Button::disabledSprite);
    t.Field("pressedTint", &Button::pressedTint);
    t.Field("disabledTint", &Button::disabledTint);
    t.Field("pressedScale", &Button::pressedScale);
    t.Field("repeatDelay", &Button::repeatDelay);
    t.Field("repeatInterval", &Button::repeatInterval);
    t.Operation("Press", &Button::Press);
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

float Button::visualScale() const {
    return shown_ == Look::Pressed && !pressedSprite ? pressedScale : 1.0f;
}

Graphic* Button::Target() {
    Graphic* target = targetGraphic.Get();
    // Falls back to a graphic on the button's own object when the chosen one is gone or being
    // destroyed.
    return target && !target->IsDestroying() ? target : GetComponent<Graphic>();
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::LateUpdate() {
    if (repeatInterval > 0 && isPressed() && IsInteractable()) {
        heldFor_ += world().time().deltaTime;
        // With a delay of 0.4 and an interval of 0.1, 0.65 s held gives three presses (0.4, 0.5,
        // 0.6), even within one long frame. isPressed is tested again because a listener may
        // disable the button, which clears the flags.
        while (isPressed() && heldFor_ >= repeatDelay + float(repeats_) * repeatInterval) {
            ++repeats_;
            Press();
        }
    }
    const Look look = !IsInteractable() ? Look::Disabled
                      : isPressed()     ? Look::Pressed
                                        : Look::Normal;
    if (look != shown_) ShowLook(look);
}

void Button::OnDisable() {
    // A disabled component gets no pointer up, so a press left set would still count once enabled
    // again.
    down_ = inside_ = false;
    ShowLook(Look::Normal);
}

void Button::ShowLook(Look look) {
    shown_ = look;
    Graphic* target = Target();
    if (!target) return;
    auto* image = dynamic_cast<Image*>(target);
    const std::shared_ptr<Sprite>& sprite = look == Look::Pressed    ? pressedSprite
                                            : look == Look::Disabled ? disabledSprite
                                                                     : nullptr;
    if (image) image->SetOverrideSprite(sprite);
    // A swapped sprite shows the state by itself, so the tint stays white.
    const bool swapped = image && sprite;
    target->SetStateTint(look == Look::Normal || swapped ? Color::White()
                         : look == Look::Pressed         ? pressedTint
                                                         : disabledTint);
}

void Button::OnPointerDown(const PointerEvent&) {
    heldFor_ = 0;
    repeats_ = 0;
    if (!IsInteractable()) return;
    // Only a new press sets inside_, so sliding off and back does not resume the hold.
    down_ = inside_ = true;
}

void Button::OnPointerUp(const PointerEvent&) {
    down_ = false;
}

void Button::OnPointerExit(const PointerEvent&) {
    inside_ = false;
}

void Button::OnPointerClick(const PointerEvent&) {
    // The event system sends up before click, so repeats_ still holds this press's count here.
    if (repeats_ == 0) Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace vz
