// MultiResolutionScript: one element adapted to the screen's aspect.
#include "game/shell/MultiResolutionScript.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz {

// Runs once at start and fits one element to the screen's aspect ratio, scale first and position
// second. The scale step leaves its two aspect terms in designAspectX and designAspectY, and the
// position step reads them there, so the order matters. With multiResScale off, the position step
// works from whatever values those fields already hold.
VZ_REGISTER(MultiResolutionScript, Component) {
    t.Field("multiResScale", &MultiResolutionScript::multiResScale);
    t.Field("multiResPosition", &MultiResolutionScript::multiResPosition);
    t.Field("multiResStretch", &MultiResolutionScript::multiResStretch);
    t.Field("multiResMaxRatio", &MultiResolutionScript::multiResMaxRatio);
    t.Field("multiResMinRatio", &MultiResolutionScript::multiResMinRatio);
    t.Field("multiResAvgRatio", &MultiResolutionScript::multiResAvgRatio);
    t.Field("designAspectX", &MultiResolutionScript::designAspectX);
    t.Field("designAspectY", &MultiResolutionScript::designAspectY);
    t.Field("HUDCamera", &MultiResolutionScript::HUDCamera);
}

void MultiResolutionScript::Start() {
    if (multiResScale) ScaleStep();
    if (multiResPosition) PositionStep();
}

// The two terms' ratio is the screen's aspect over the design's 768 : 1024.
void MultiResolutionScript::ScaleStep() {
    const Screen& screen = world().camera().screen();
    // A 1080 x 1920 screen gives 1105920 and 1474560, a ratio of 0.75: x scales by 0.75 and y by
    // 1.333.
    designAspectX = float(std::int64_t(screen.width) * 1024);
    designAspectY = float(std::int64_t(screen.height) * 768);
    const glm::vec3 scale = transform().localScale();
    const float bx = scale.x * designAspectX / designAspectY;
    const float cy = scale.y * designAspectY / designAspectX;
    float s = 0;
    if (multiResStretch) {
        transform().SetLocalScale({bx, cy, 0});
        return;
    }
    // For a scale of 1 on that screen, max gives 1.333, min 0.75 and the mean about 1.042, shared
    // by both axes.
    if (multiResMaxRatio)
        s = std::max(bx, cy);
    else if (multiResMinRatio)
        s = std::min(bx, cy);
    else if (multiResAvgRatio)
        s = (bx + cy) * 0.5f;
    else
        return;  // no mode: the scale stays
    transform().SetLocalScale({s, s, 0});
}

void MultiResolutionScript::PositionStep() {
    const glm::vec3 p = transform().localPosition();
    transform().SetLocalPosition({SpreadX(p.x), SpreadY(p.y), p.z});
}

// Looked up on each call, so a HUDCamera that is gone or unset falls back to the main camera.
glm::vec3 MultiResolutionScript::Centre() const {
    if (const Transform* hud = HUDCamera.Get()) return hud->position();
    return const_cast<MultiResolutionScript*>(this)->world().camera().position;
}

// The offset from the centre is multiplied by the ratio: at 0.75 with the centre at 0, x = 4
// becomes 3, while a point on the centre stays put.
float MultiResolutionScript::SpreadX(float x) const {
    return x + (x - Centre().x) * (designAspectX / designAspectY - 1);
}

// Uses the inverse ratio, so y moves outwards when x is drawn in: 3 becomes 4 in the same case.
float MultiResolutionScript::SpreadY(float y) const {
    return y + (y - Centre().y) * (designAspectY / designAspectX - 1);
}

}  // namespace vz
