// The edge collider's points and outline.
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace vz {

// Keeps a chain of points and gives it to the physics with the offset added to each point.
VZ_REGISTER(EdgeCollider2D, Collider2D) {
    t.Field("points", &EdgeCollider2D::points);
}

bool EdgeCollider2D::SetPoints(std::vector<glm::vec2> newPoints) {
    if (newPoints.size() < 2) {
        Log::Warning(Cat("EdgeCollider2D on \"", gameObject().name(), "\": ", newPoints.size(),
                         " points given, at least 2 needed; the old ", points.size(),
                         " points are kept"));
        return false;
    }
    // No fixture is touched here: the next physics step sees that the outline differs and rebuilds
    // it.
    points = std::move(newPoints);
    return true;
}

void EdgeCollider2D::Outline(ColliderOutline& out) const {
    out.kind = ColliderOutline::Kind::Edges;
    // A list set directly skips the length check above; PhysicsScene leaves a chain without a
    // usable segment out.
    for (glm::vec2 p : points) out.points.push_back(p + offset);
}

}  // namespace vz
