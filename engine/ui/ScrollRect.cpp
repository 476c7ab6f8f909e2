// ScrollRect: the content follows the finger in the viewport's own units; between drags it
// glides (speed decaying by decelerationRate each second) or springs back to its ends.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz {

VZ_REGISTER(ScrollRect, Component) {
    t.Field("content", &ScrollRect::content);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("elasticity", &ScrollRect::elasticity);
}

namespace {
// How far a content pulled `over` past an end shows: less the further it is pulled, never more
// than the view's size.
float Rubber(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from `current` towards `target` (as Unity's SmoothDamp).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0) == (out > target)) {  // never past the target
        out = target;
        speed = 0;
    }
    return out;
}

// Below this speed (units a second) a glide stops.
constexpr float kRestSpeed = 1;
}  // namespace

void ScrollRect::StopMovement() {
    velocity_ = springSpeed_ = {0, 0};
}

glm::vec2 ScrollRect::Allowed(glm::vec2 v) const {
    return {horizontal ? v.x : 0, vertical ? v.y : 0};
}

bool ScrollRect::PointerLocal(const PointerEvent& e, glm::vec2& local) const {
    const RectTransform* view = rectTransform();
    return view && world().camera().ScreenToRectLocal(*view, e.position, local);
}

glm::vec2 ScrollRect::Overshoot() const {
    return Overshoot({0, 0});
}

glm::vec2 ScrollRect::Overshoot(glm::vec2 delta) const {
    const RectTransform* view = rectTransform();
    const RectTransform* c = content.Get();
    if (!view || !c) return {0, 0};
    // The content's rect in the viewport's units (it is a child: its local position is its
    // pivot there).
    const LocalRect r = c->rect();
    const glm::vec2 scale(c->localScale());
    const glm::vec2 at = glm::vec2(c->localPosition()) + delta;
    const glm::vec2 lo = at + r.min * scale, hi = at + r.max() * scale;
    const LocalRect v = view->rect();
    glm::vec2 out{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const float viewLo = v.min[axis], viewHi = v.max()[axis];
        if (hi[axis] - lo[axis] <= viewHi - viewLo) {
            // Shorter than the view: it rests at the start (left, or top).
            out[axis] = axis == 0 ? viewLo - lo[axis] : viewHi - hi[axis];
        } else if (lo[axis] > viewLo) {
            out[axis] = viewLo - lo[axis];
        } else if (hi[axis] < viewHi) {
            out[axis] = viewHi - hi[axis];
        }
    }
    return Allowed(out);
}

void ScrollRect::OnPointerDown(const PointerEvent&) {
    StopMovement();  // a finger on a gliding list holds it
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    // From where the finger went down, so the row keeps up with it from the first step.
    PointerEvent press = e;
    press.position = e.pressPosition;
    if (!content || !PointerLocal(press, pointerStart_)) return;
    StopMovement();
    contentStart_ = content->anchoredPosition();
    previous_ = contentStart_;
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    glm::vec2 local;
    if (!dragging_ || !content || !PointerLocal(e, local)) return;
    glm::vec2 position = contentStart_ + Allowed(local - pointerStart_);
    const glm::vec2 before = content->anchoredPosition();
    const glm::vec2 over = Overshoot(position - before);
    const RectTransform* view = rectTransform();
    for (int axis = 0; axis < 2; ++axis) {
        if (over[axis] != 0)
            position[axis] += over[axis] - Rubber(over[axis], view->rect().size[axis]);
    }
    content->SetAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = world().time().unscaledDeltaTime;
    if (dt <= 0) return;
    glm::vec2 position = c->anchoredPosition();
    if (dragging_) {
        // The speed of the finger, smoothed over the last few frames, is what a release keeps.
        if (inertia) {
            const glm::vec2 now = (position - previous_) / dt;
            velocity_ += (now - velocity_) * std::min(1.0f, dt * 10);
        }
        previous_ = position;
        return;
    }
    const glm::vec2 over = Overshoot();
    if (over == glm::vec2(0, 0) && velocity_ == glm::vec2(0, 0)) return;
    for (int axis = 0; axis < 2; ++axis) {
        if (over[axis] != 0) {
            const float target = position[axis] + over[axis];
            position[axis] = SmoothDamp(position[axis], target, springSpeed_[axis], elasticity, dt);
            if (std::abs(position[axis] - target) < 0.01f) {
                position[axis] = target;
                springSpeed_[axis] = 0;
            }
            velocity_[axis] = 0;
        } else if (inertia) {
            velocity_[axis] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity_[axis]) < kRestSpeed) velocity_[axis] = 0;
            position[axis] += velocity_[axis] * dt;
        } else {
            velocity_[axis] = 0;
        }
    }
    c->SetAnchoredPosition(position);
    previous_ = position;
}

}  // namespace vz
