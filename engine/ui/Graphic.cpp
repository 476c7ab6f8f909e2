// Graphic.
#include "engine/ui/Graphic.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"

namespace vz {

struct GraphicFields {
    static constexpr Color Graphic::* color = &Graphic::color_;
};

VZ_REGISTER(Graphic, Component) {
    t.Field("color", GraphicFields::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

bool Graphic::HitTest(glm::vec2 screen, const Camera& camera) const {
    const RectTransform* rect = rectTransform();
    if (!rect) return false;
    glm::vec2 local;
    return camera.ScreenToRectLocal(*rect, screen, local) && rect->rect().Contains(local);
}

}  // namespace vz
