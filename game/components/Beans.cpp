// The area limit.
#include "game/components/Beans.h"

#include <glm/geometric.hpp>

#include "engine/core/TypeRegistry.h"

namespace vz {

// While enabled, pulls an object that has left its area back to the border by writing its world
// position. Start takes the centre and start depth and works out the rectangle's bounds; Update
// then reads the position afresh and corrects it. EnableLimit renews only the centre, which the
// circle measures from.
VZ_REGISTER(Beans, Component) {
    t.Field("container", &Beans::container);
    t.Field("center", &Beans::center);
    t.Field("position", &Beans::position);
    t.Field("maxDistance", &Beans::maxDistance);
    t.Field("rectType", &Beans::rectType);
    t.Field("rectSize", &Beans::rectSize);
    t.Field("heigth", &Beans::heigth);
    t.Field("isEnable", &Beans::isEnable);
    t.Operation("EnableLimit", &Beans::EnableLimit);
    t.Operation("DisableLimit", &Beans::DisableLimit);
}

// Without a container the area stays where the scene put its centre.
glm::vec3 Beans::ContainerPosition() const {
    const Transform* c = container.Get();
    return c ? c->position() : center;
}

void Beans::Start() {
    center = ContainerPosition();
    position = transform().position();
    zPos_ = position.z;
    maxLimit_ = center + rectSize;
    minLimit_ = center - rectSize;
}

void Beans::Update() {
    if (!isEnable) return;
    position = transform().position();
    if (rectType == RectType::Rectangle) {
        // Only x and y are held; z stays as just read, unlike the circle, which restores the z
        // noted in Start.
        for (int axis = 0; axis < 2; ++axis) {
            if (position[axis] > maxLimit_[axis])
                position[axis] = maxLimit_[axis];
            else if (position[axis] < minLimit_[axis])
                position[axis] = minLimit_[axis];
        }
        transform().SetPosition(position);
        return;
    }
    const glm::vec3 away = position - center;
    const float d = glm::length(away);
    // The return also keeps an object exactly at the centre from a division by zero, given a
    // radius of zero or more.
    if (d <= maxDistance) return;
    const glm::vec3 direction = away / d;
    // With centre (0, 0), radius 1 and the object at (3, 4) in the same plane, d is 5, the
    // direction (0.6, 0.8), and that is where it lands.
    position = {center.x + direction.x * maxDistance, center.y + direction.y * maxDistance, zPos_};
    transform().SetPosition(position);
}

void Beans::EnableLimit() {
    center = ContainerPosition();
    position = transform().position();
    isEnable = true;
}

void Beans::DisableLimit() {
    isEnable = false;
}

}  // namespace vz
