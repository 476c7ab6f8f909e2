// The flight along the markers.
#include "game/components/SplineMoveScript.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace vz {

VZ_REGISTER(SplineMoveScript, Component) {
    t.Field("cubes", &SplineMoveScript::cubes);
}

// The first and the last marker only shape the ends: the flight runs from the second to the
// last but one, without turning the object.
void SplineMoveScript::Start() {
    std::vector<glm::vec3> points;
    if (Transform* markers = cubes.Get()) {
        for (Transform* child : markers->children()) points.push_back(child->position());
    }
    visualizePath_ = CatmullRomPath(points);
    if (!visualizePath_.valid()) {
        Log::Warning(Cat("SplineMoveScript on \"", gameObject().name(), "\": ", points.size(),
                         " markers, a path needs 4; it stays where it is"));
        return;
    }
    Tween::Spline(transform(), std::move(points), 1, Space::World)
        .SetSpeed(kSpeed)
        .SetDelay(kStartDelay)
        .SetEase(Ease::InSine);
}

}  // namespace vz
