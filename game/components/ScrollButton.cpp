// The list entry button.
#include "game/components/ScrollButton.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace vz {

// Swallows press, lift and leave so that Button's own handling of them never runs, and lets a
// pointer click or a scene event start the squeeze and fire the click list.
VZ_REGISTER(ScrollButton, Button) {
    t.Operation("ItemClick", &ScrollButton::ItemClick);
}

void ScrollButton::OnPointerDown(const PointerEvent&) {}
void ScrollButton::OnPointerUp(const PointerEvent&) {}
void ScrollButton::OnPointerExit(const PointerEvent&) {}

// The click does not wait for the squeeze.
void ScrollButton::OnPointerClick(const PointerEvent& e) {
    Animate();
    Button::OnPointerClick(e);
}

void ScrollButton::ItemClick() {
    Animate();
    onClick.Invoke();
}

void ScrollButton::Animate() {
    Transform& t = transform();
    // Takes 0.1 + 0.05 + 0.1 = 0.25 s and ends at scale 1, whatever scale the entry had before.
    Tween::Sequence(&gameObject())
        .Append(Tween::Scale(t, glm::vec3(0.85f), 0.1f))
        .AppendInterval(0.05f)
        .Append(Tween::Scale(t, glm::vec3(1), 0.1f).SetEase(Ease::OutBack));
}

}  // namespace vz
