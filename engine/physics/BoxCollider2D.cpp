// The rectangle collider's outline.
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace vz {

// Describes a box to the physics as four corners in local units, built from size or, when that is
// (0, 0), from the rect.
VZ_REGISTER(BoxCollider2D, Collider2D) {
    t.Field("size", &BoxCollider2D::size);
}

// One non-zero component is enough for size to be taken as it stands; the rect is not asked then.
glm::vec2 BoxCollider2D::effectiveSize() const {
    if (size.x != 0 || size.y != 0) return size;
    if (const RectTransform* rect = rectTransform()) return rect->size();
    return {1, 1};
}

void BoxCollider2D::Outline(ColliderOutline& out) const {
    const glm::vec2 half = effectiveSize() * 0.5f;
    // Sized by its rect, the box covers the picture wherever the pivot is.
    glm::vec2 center = offset;
    if (size.x == 0 && size.y == 0) {
        if (const RectTransform* rect = rectTransform()) center += rect->rect().center();
    }
    out.kind = ColliderOutline::Kind::Polygon;
    // Size (2, 1) without an offset gives (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
    out.points.push_back(center + glm::vec2(-half.x, -half.y));
    out.points.push_back(center + glm::vec2(half.x, -half.y));
    out.points.push_back(center + glm::vec2(half.x, half.y));
    out.points.push_back(center + glm::vec2(-half.x, half.y));
}

}  // namespace vz
