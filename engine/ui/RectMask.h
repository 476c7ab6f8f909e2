// Clips what lies under its object to the object's rect: children are drawn only inside it (the
// renderer's clip rectangle; a mask inside a mask clips to both), and the pointer reaches them
// only there. The object's own graphic is not clipped. Meant for upright rects: a turned mask
// clips to the screen rectangle around it.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RenderServer.h"

namespace vz {

class Camera;

class RectMask : public Component {
    VZ_COMPONENT(RectMask)
  public:
    // Whether a screen point (pixels, origin bottom left) lies inside the mask.
    bool Contains(glm::vec2 screen, const Camera& camera) const;
};

}  // namespace vz
