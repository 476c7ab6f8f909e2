// Canvas: fitting to the camera, and joining the world's UI.
#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiWorld.h"

namespace vz {

// Keeps a root canvas matched to the camera's canvas size and plane, and lists it with the world's
// UI while it is enabled. Fit does the matching and leaves nested canvases alone; it needs a rect
// transform and otherwise logs one error per canvas.
VZ_REGISTER(Canvas, Component) {
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::Awake() {
    Fit();
}

void Canvas::OnEnable() {
    world().context().Get<UiWorld>().AddCanvas(*this);
    Fit();
}

void Canvas::OnDisable() {
    if (UiWorld* ui = world().context().Find<UiWorld>()) ui->RemoveCanvas(*this);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::Fit() {
    RectTransform* rect = rectTransform();
    if (!rect) {
        if (!warned_)
            Log::Error(Cat("canvas \"", gameObject().name(),
                           "\" has no rect transform; nothing under it is laid out"));
        warned_ = true;
        return;
    }
    if (!isRootCanvas()) return;
    const Camera& camera = world().camera();
    const glm::vec2 size = camera.CanvasSize();
    // This and the checks below write only when a value differs, so a canvas that already fits is
    // not touched.
    if (rect->size() != size) rect->SetSize(size);
    const glm::vec3 place = camera.position + glm::vec3(0, 0, Camera::kPlaneDistance);
    const glm::vec3 scale(1.0f / Camera::kUnitsPerWorld);
    // Under a parent the world position is compared and set, since the local one would be relative
    // to that parent.
    if (transform().parent()) {
        if (transform().position() != place) transform().SetPosition(place);
    } else if (transform().localPosition() != place) {
        transform().SetLocalPosition(place);
    }
    if (transform().localScale() != scale) transform().SetLocalScale(scale);
    if (transform().localEulerAngles() != glm::vec3(0))
        transform().SetLocalEulerAngles(glm::vec3(0));
}

}  // namespace vz
