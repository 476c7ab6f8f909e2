// Where a rect is drawn on the window, in pixels, to check what the player can see.
#pragma once

#include <algorithm>
#include <glm/vec2.hpp>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectMask.h"

namespace vz::test {

struct PixelRect {
    glm::vec2 min{0}, max{0};
    // Overlaps the window by more than a sliver (a pixel of anti-aliasing does not count).
    bool InWindow(const Screen& s) const {
        return max.x > 1 && max.y > 1 && min.x < float(s.width) - 1 && min.y < float(s.height) - 1;
    }
};

// The pixel bounds of a rect as drawn (through its parents' moves, turns and scales).
inline PixelRect DrawnRect(const RectTransform& rect, const Camera& camera) {
    const LocalRect r = rect.rect();
    PixelRect out{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec2 c :
         {r.min, r.max(), glm::vec2(r.min.x, r.max().y), glm::vec2(r.max().x, r.min.y)}) {
        const glm::vec2 p(camera.WorldToScreenPoint(rect.TransformPoint({c, 0})));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

// The part of it a scrolling list's mask lets through (empty, min beyond max, when it is
// scrolled out of the list).
inline PixelRect UnmaskedRect(const RectTransform& rect, const Camera& camera) {
    PixelRect p = DrawnRect(rect, camera);
    for (const Transform* t = rect.parent(); t; t = t->parent()) {
        const RectTransform* mask = const_cast<Transform*>(t)->AsRect();
        if (!mask || !t->gameObject().GetComponent<RectMask>()) continue;
        const PixelRect m = DrawnRect(*mask, camera);
        p.min = glm::max(p.min, m.min);
        p.max = glm::min(p.max, m.max);
    }
    return p;
}

}  // namespace vz::test
