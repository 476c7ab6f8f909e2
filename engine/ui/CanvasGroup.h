// Settings for a whole branch of the UI at once: an alpha that multiplies everything drawn
// below, and switches for pointer input (whether its graphics catch the pointer, whether its
// buttons react).
#pragma once

#include "engine/core/Component.h"

namespace vz {

class CanvasGroup : public Component {
    VZ_COMPONENT(CanvasGroup)
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Whether every enabled group on the object and above it lets buttons react.
    static bool GroupsAllowInteraction(const GameObject& object);
};

}  // namespace vz
