// An edge collider: a chain of line segments through a list of points, solid on both sides, so a
// closed ring (last point equal to the first) keeps bodies inside it as well as outside.
#pragma once

#include "engine/physics/Collider2D.h"

namespace vz {

class EdgeCollider2D final : public Collider2D {
    VZ_COMPONENT(EdgeCollider2D)
  public:
    // The chain in local units; scene files set it directly, code through SetPoints.
    std::vector<glm::vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};

    const std::vector<glm::vec2>& GetPoints() const { return points; }
    int pointCount() const { return int(points.size()); }
    // A chain needs two points at least; a shorter list is logged and the old points are kept.
    bool SetPoints(std::vector<glm::vec2> newPoints);

    void Outline(ColliderOutline& out) const override;
};

}  // namespace vz
