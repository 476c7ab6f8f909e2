// A scene's background picture that fills its parent (the canvas) at any window shape. The
// picture stays where the scene lays it out, at its own size, so what stands on it stays in
// register with it; wherever the window reaches past it, mirrored copies carry it on to the
// window's edge (a wall, a counter or a sky runs on instead of ending in a flat bar).
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vz {

class GameObject;
class Image;

class Backdrop : public Component {
    VZ_COMPONENT(Backdrop)
  public:
    void Start() override;
    void LateUpdate() override;

    // How many copies it shows now (0 where the picture alone covers the parent).
    int copyCount() const { return int(copies_.size()); }

  private:
    void Refill(glm::vec2 parentSize);

    glm::vec2 filledFor_{-1};
    std::vector<Ref<GameObject>> copies_;
};

}  // namespace vz
