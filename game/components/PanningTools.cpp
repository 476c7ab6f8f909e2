// PanningTools: each button acts on the selected piece, if it still exists.
#include "game/components/PanningTools.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/components/DecorationSubItem.h"
#include "game/state/SoundPlayer.h"

namespace vz {

VZ_REGISTER(PanningTools, Component) {
    t.Field("selectedItem", &PanningTools::selectedItem);
    t.Field("keepClearOf", &PanningTools::keepClearOf);
    t.Operation("DeleteClicked", &PanningTools::DeleteClicked);
    t.Operation("RotateLeftClicked", &PanningTools::RotateLeftClicked);
    t.Operation("RotateRightClicked", &PanningTools::RotateRightClicked);
    t.Operation("ZoomInClicked", &PanningTools::ZoomInClicked);
    t.Operation("ZoomOutClicked", &PanningTools::ZoomOutClicked);
}

// The sound player is asked for at each press: the bar starts hidden, so it has no start of its
// own before its first press.
void PanningTools::Click() {
    if (SoundPlayer* sfx = SoundPlayer::Find(world())) sfx->PlayButtonSound();
}

bool PanningTools::IsShown() const {
    return gameObject().activeSelf();
}

void PanningTools::Show(bool show) {
    gameObject().SetActive(show);
}

void PanningTools::DeleteClicked() {
    Click();
    if (Transform* piece = selectedItem.Get()) Object::Destroy(piece->gameObject());
    selectedItem = nullptr;
    Show(false);
}

// A piece against a window's side grows past it when turned or zoomed: it comes back whole,
// as one let go there does.
void PanningTools::KeepInView(Transform& piece) {
    if (auto* sub = piece.gameObject().GetComponent<DecorationSubItem>()) sub->BringBackIntoView();
}

void PanningTools::Turn(float degrees) {
    Click();
    if (Transform* piece = selectedItem.Get()) {
        glm::vec3 euler = piece->localEulerAngles();
        euler.z += degrees;
        piece->SetLocalEulerAngles(euler);
        KeepInView(*piece);
    }
}

void PanningTools::RotateLeftClicked() {
    Turn(kTurnStep);
}

void PanningTools::RotateRightClicked() {
    Turn(-kTurnStep);
}

void PanningTools::Zoom(float step) {
    Click();
    Transform* piece = selectedItem.Get();
    if (!piece) return;
    glm::vec3 scale = piece->localScale();
    // Only x is tested: x and y move together.
    if (step > 0 ? scale.x < kZoomMax : scale.x > kZoomMin) {
        scale.x += step;
        scale.y += step;
    }
    piece->SetLocalScale({scale.x, scale.y, 0});  // flat art: no depth to scale
    KeepInView(*piece);
}

void PanningTools::ZoomInClicked() {
    Zoom(kZoomStep);
}

void PanningTools::ZoomOutClicked() {
    Zoom(-kZoomStep);
}

}  // namespace vz
