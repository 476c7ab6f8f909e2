// The flight along the markers.
#include "game/components/SplineMoveScript.h"

#include <algorithm>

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
    const std::vector<glm::vec3> points = MarkerPoints();
    visualizePath_ = CatmullRomPath(points);
    if (!visualizePath_.valid()) {
        Log::Warning(Cat("SplineMoveScript on \"", gameObject().name(), "\": ", points.size(),
                         " markers, a path needs 4; it stays where it is"));
        return;
    }
    Tween::DelayedCall(this, kStartDelay, [this] {
        // Timed by the path as it lies when the flight begins (the window may have changed
        // shape in the wait).
        Follow(0);
        const float time = std::max(visualizePath_.length() / kSpeed, 1e-3f);
        Tween::Value(this, 0, 1, time, [this](float along) {
            along_ = along;
            Follow(along);
        }).SetEase(Ease::InSine);
    });
}

// The markers may be laid out anew at any moment (anchored to the window's sides, they move
// when it changes shape): the flier keeps to the path where they are now, in flight and at its
// end, instead of to where they stood when it set off.
void SplineMoveScript::LateUpdate() {
    if (along_ >= 0) Follow(along_);
}

std::vector<glm::vec3> SplineMoveScript::MarkerPoints() const {
    std::vector<glm::vec3> points;
    if (Transform* markers = cubes.Get()) {
        points.reserve(markers->children().size());
        for (Transform* child : markers->children()) points.push_back(child->position());
    }
    return points;
}

// Compared where they stand rather than gathered first: this runs twice a frame for as long as
// the flier shows, and a frame of play allocates nothing.
bool SplineMoveScript::MarkersMoved() const {
    const std::vector<glm::vec3>& laid = visualizePath_.points();
    const Transform* markers = cubes.Get();
    if (!markers) return !laid.empty();
    const std::vector<Transform*>& now = markers->children();
    if (now.size() != laid.size()) return true;
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i]->position() != laid[i]) return true;
    }
    return false;
}

void SplineMoveScript::Follow(float along) {
    if (MarkersMoved()) {
        CatmullRomPath moved(MarkerPoints());
        if (!moved.valid()) return;  // a marker has gone: it stays where it is
        visualizePath_ = std::move(moved);
    }
    transform().SetPosition(visualizePath_.PointAt(along));
}

}  // namespace vz
