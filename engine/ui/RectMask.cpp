// RectMask: the renderer and the event system ask it; it holds no state of its own.
#include "engine/ui/RectMask.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace vz {

VZ_REGISTER(RectMask, Component) {}

bool RectMask::Contains(glm::vec2 screen, const Camera& camera) const {
    const RectTransform* rect = rectTransform();
    if (!rect) return true;  // nothing to clip to
    glm::vec2 local;
    return camera.ScreenToRectLocal(*rect, screen, local) && rect->rect().Contains(local);
}

}  // namespace vz
