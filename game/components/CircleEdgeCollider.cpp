// The ring collider.
#include "game/components/CircleEdgeCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/EdgeCollider2D.h"

namespace vz {

// Shapes the EdgeCollider2D on the same object into a closed ring. Start builds it once; Update
// then compares the edge's point count and the last built radius with the fields and builds again
// when they differ, so a change in play takes hold at the next update.
VZ_REGISTER(CircleEdgeCollider, Component) {
    t.Field("Radius", &CircleEdgeCollider::Radius);
    t.Field("NumPoints", &CircleEdgeCollider::NumPoints);
}

std::vector<glm::vec2> CircleEdgeCollider::RingPoints(float radius, int segments) {
    std::vector<glm::vec2> points;
    if (segments < 1) return points;
    constexpr float kTurn = 6.2831855f;
    const float step = kTurn / float(segments);
    points.reserve(size_t(segments) + 1);
    // The end is included to close the ring: 4 segments give 5 points, (0, r), (r, 0), (0, -r),
    // (-r, 0) and the first again, clockwise from the top.
    for (int i = 0; i <= segments; ++i) {
        const float angle = step * float(i);
        points.emplace_back(radius * std::sin(angle), radius * std::cos(angle));
    }
    return points;
}

void CircleEdgeCollider::Start() {
    Build();
}

// In steady state: one count and one comparison.
void CircleEdgeCollider::Update() {
    const EdgeCollider2D* edge = EdgeCollider.Get();
    if (!edge) return;
    if (NumPoints < 1) {
        // A refused count is tried again only when it changes, so the warning is not logged every
        // frame.
        if (NumPoints != refusedPoints_) Build();
        return;
    }
    if (edge->pointCount() != NumPoints + 1 || CurrentRadius != Radius) Build();
}

void CircleEdgeCollider::Build() {
    EdgeCollider = GetComponent<EdgeCollider2D>();
    EdgeCollider2D* edge = EdgeCollider.Get();
    if (!edge) {
        Log::Warning(Cat("CircleEdgeCollider on \"", gameObject().name(),
                         "\": no EdgeCollider2D on the object"));
        return;
    }
    CurrentRadius = Radius;
    if (NumPoints < 1) {
        refusedPoints_ = NumPoints;
        Log::Warning(Cat("CircleEdgeCollider on \"", gameObject().name(), "\": ", NumPoints,
                         " points make no ring; the collider is left as it was"));
        return;
    }
    // 1 is a count that is never refused, so a later drop to 0 warns afresh.
    refusedPoints_ = 1;
    if (edge->SetPoints(RingPoints(Radius, NumPoints))) ++buildCount_;
}

}  // namespace vz
