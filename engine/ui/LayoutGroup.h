// The shared part of horizontal and vertical layout groups: the active children of the group's
// rect are placed in a row or a column, in sibling order, with spacing between them, inside the
// padding, aligned as childAlignment says. Children keep their own sizes. The UI places them
// every frame before input and drawing; Rebuild places them at once.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace vz {

class LayoutGroup : public Component {
    VZ_COMPONENT(LayoutGroup)
  public:
    float spacing = 0;
    glm::vec4 padding{0};  // left, right, top, bottom
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void OnEnable() override;
    void OnDisable() override;
    void Rebuild();

  protected:
    virtual bool isHorizontal() const = 0;
};

}  // namespace vz
