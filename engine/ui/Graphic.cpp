// Graphic.
#include "engine/ui/Graphic.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace vz {

// Makes the colour and raycast switch scene fields, and gives subclasses a default hit test
// against their rect.
VZ_REGISTER(Graphic, Component) {
    t.Field("color", &Graphic::color_);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

bool Graphic::HitTest(glm::vec2 screen, const Camera& camera) const {
    const RectTransform* rect = rectTransform();
    if (!rect) return false;
    glm::vec2 local;
    // Contains runs after the conversion succeeds, so an unset local is not tested.
    return camera.ScreenToRectLocal(*rect, screen, local) && rect->rect().Contains(local);
}

}  // namespace vz
