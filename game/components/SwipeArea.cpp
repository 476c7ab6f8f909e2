// Swipes: told apart when the stroke ends, measured in canvas units so every window agrees.
#include "game/components/SwipeArea.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz {

VZ_REGISTER(SwipeArea, Component) {
    t.Field("onSwipeLeft", &SwipeArea::onSwipeLeft);
    t.Field("onSwipeRight", &SwipeArea::onSwipeRight);
    t.Field("minDistance", &SwipeArea::minDistance);
}

int SwipeArea::Direction(float dx, float dy, float minDistance) {
    // Both tests let a tie through: with a minDistance of 80, (-80, 80) is still a left swipe,
    // while (90, 100) is steeper than it is wide and gives 0.
    if (std::abs(dx) < minDistance || std::abs(dx) < std::abs(dy)) return 0;
    return dx < 0 ? -1 : 1;
}

void SwipeArea::OnEndDrag(const PointerEvent& e) {
    const Camera& camera = world().camera();
    // Only the two end points count, not the way between them: a finger that goes far out and
    // comes back measures close to zero.
    const glm::vec2 d = camera.ScreenToCanvas(e.position) - camera.ScreenToCanvas(e.pressPosition);
    const int direction = Direction(d.x, d.y, minDistance);
    if (direction < 0) onSwipeLeft.Invoke();
    if (direction > 0) onSwipeRight.Invoke();
}

}  // namespace vz
