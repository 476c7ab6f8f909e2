// Keeps an object inside an area around a container: a circle (the object is put back on its
// edge when it has left it) or a rectangle (each axis is held within its bounds). Sugar crystals
// tossed about in the machine's pan stay in the pan this way, however hard they are thrown.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace vz {

class Beans : public Component {
    VZ_COMPONENT(Beans)
  public:
    enum class RectType { Sphere = 0, Rectangle = 1 };

    Ref<Transform> container;  // its world position is the area's centre
    glm::vec3 center{0};       // world units; taken from the container on start and on enable
    glm::vec3 position{0};     // the object's world position as last read or corrected
    float maxDistance = 1;     // the circle's radius, world units
    RectType rectType = RectType::Sphere;
    glm::vec3 rectSize{1};  // half the rectangle's width and height (x, y), world units
    float heigth = 0;       // kept for scenes that set it; the area has no height
    bool isEnable = true;

    void Start() override;
    void Update() override;

    // A circle follows the container to where it is now; a rectangle keeps its bounds from start.
    void EnableLimit();
    void DisableLimit();

  private:
    glm::vec3 ContainerPosition() const;

    float zPos_ = 0;
    glm::vec3 maxLimit_{0};
    glm::vec3 minLimit_{0};
};

}  // namespace vz
