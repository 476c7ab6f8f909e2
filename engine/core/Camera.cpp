// Conversions between screen pixels, world units and canvas units.
#include "engine/core/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>

#include "engine/core/Transform.h"

namespace vz {

namespace {
// Half the visible width in world units, as orthographicSize() is half the height: size 5 at
// aspect 2 gives 10.
float HalfWidth(const Camera& c) {
    return c.orthographicSize() * c.screen().aspect();
}
}  // namespace

float Camera::CanvasScale() const {
    // Without this a screen of no size would give scale 0, and ScreenToCanvas would divide by it.
    if (screen_.width <= 0 || screen_.height <= 0) return 1.0f;
    // The smaller ratio wins, so the canvas is never narrower than kSafeWidth nor lower than
    // kReferenceHeight; the other axis gets the surplus.
    return std::min(float(screen_.height) / kReferenceHeight, float(screen_.width) / kSafeWidth);
}

glm::vec2 Camera::CanvasSize() const {
    if (screen_.width <= 0 || screen_.height <= 0) return {kSafeWidth, kReferenceHeight};
    const float scale = CanvasScale();
    return {float(screen_.width) / scale, float(screen_.height) / scale};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const float w = float(screen_.width), h = float(screen_.height);
    // Halfway from the centre to the right edge on an 800-pixel screen: 0.5 * 400 + 400 = 600.
    const float x = (world.x - position.x) / HalfWidth(*this) * (w / 2) + w / 2;
    const float y = (world.y - position.y) / orthographicSize() * (h / 2) + h / 2;
    return {x, y, world.z - position.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 s) const {
    const float w = float(screen_.width), h = float(screen_.height);
    const float x = position.x + (s.x - w / 2) / (w / 2) * HalfWidth(*this);
    const float y = position.y + (s.y - h / 2) / (h / 2) * orthographicSize();
    return {x, y, position.z + s.z};
}

glm::vec2 Camera::ScreenToCanvas(glm::vec2 s) const {
    const float scale = CanvasScale();
    // Canvas units count from the screen's centre, so its middle pixel maps to (0, 0).
    return {(s.x - screen_.width / 2.0f) / scale, (s.y - screen_.height / 2.0f) / scale};
}

glm::vec2 Camera::CanvasToScreen(glm::vec2 c) const {
    const float scale = CanvasScale();
    return {c.x * scale + screen_.width / 2.0f, c.y * scale + screen_.height / 2.0f};
}

// True means only that the plane was hit: the caller must compare `local` with the rect's bounds.
// On false `local` is untouched.
bool Camera::ScreenToRectLocal(const RectTransform& rect, glm::vec2 screen,
                               glm::vec2& local) const {
    // Cast the orthographic ray (along z) onto the rect's plane, then into its local space.
    const glm::mat4& m = rect.localToWorld();
    const glm::vec3 origin = ScreenToWorldPoint({screen, 0});
    const glm::vec3 p0 = glm::vec3(m[3]);
    const glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
    // A rect seen edge-on or scaled to nothing has no single hit point.
    if (std::abs(normal.z) < 1e-12f) return false;
    // The normal's length cancels out here, so it needs no normalising; t may be negative.
    const float t = glm::dot(p0 - origin, normal) / normal.z;
    const glm::vec3 hit = origin + glm::vec3(0, 0, t);
    local = glm::vec2(rect.InverseTransformPoint(hit));
    return true;
}

}  // namespace vz
