// What a pointer callback is told: where the pointer is and was, and which objects are involved.
// The pointers are valid only during the callback. The UI event system fills it; components,
// and operations bound to pointer events in scene files, receive it.
#pragma once

#include <glm/vec2.hpp>

namespace vz {

class GameObject;

struct PointerEvent {
    glm::vec2 position{0};          // screen pixels, origin at the bottom left, y up
    glm::vec2 delta{0};             // since the previous event of this press
    glm::vec2 pressPosition{0};     // where the pointer went down
    GameObject* pressed = nullptr;  // the object that took the press
    GameObject* hovered = nullptr;  // the raycast target under the pointer now, if any
    bool dragging = false;
};

}  // namespace vz
