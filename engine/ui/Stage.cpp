// Measures against the root canvas's edges.
#include "engine/ui/Stage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace vz {

namespace {
// Beyond the edge by this much more, so an outline or a shadow cannot peek in.
constexpr float kMargin = 16.0f;  // canvas units

const RectTransform* Stage(const Transform& t) {
    const RectTransform* stage = nullptr;
    for (const Transform* p = &t; p; p = p->parent()) {
        if (const RectTransform* r = const_cast<Transform*>(p)->AsRect()) stage = r;
    }
    return stage;
}
}  // namespace

glm::vec2 StageSize(const Transform& t) {
    const RectTransform* stage = Stage(t);
    return stage ? stage->size() : glm::vec2(0);
}

float OffStageShiftX(const RectTransform& rect, StageSide side) {
    const RectTransform* stage = Stage(rect);
    if (!stage || stage == &rect) return 0;
    const LocalRect own = rect.rect();
    float lo = INFINITY, hi = -INFINITY;
    for (const glm::vec2 corner : {own.min, own.max(), glm::vec2(own.min.x, own.max().y),
                                   glm::vec2(own.max().x, own.min.y)}) {
        const float x = stage->InverseTransformPoint(rect.TransformPoint({corner, 0})).x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    const LocalRect area = stage->rect();
    const float shift =
        side == StageSide::Right ? area.max().x + kMargin - lo : area.min.x - kMargin - hi;
    // From the stage's units into the parent's.
    const Transform* parent = rect.parent();
    const float unit = std::abs(stage->InverseTransformPoint(parent->TransformPoint({1, 0, 0})).x -
                                stage->InverseTransformPoint(parent->TransformPoint({0, 0, 0})).x);
    return unit > 0 ? shift / unit : shift;
}

}  // namespace vz
