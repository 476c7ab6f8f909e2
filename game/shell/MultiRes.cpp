// MultiRes: one element grown by the screen's pixels over the design's.
#include "game/shell/MultiRes.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz {

// Multiplies the element's local scale by screen pixels over design pixels on each axis, lets type
// combine the two products, then stores the result as the new scale or multiplies the rect's size
// by it. Awake picks one of the two, and both are registered as operations too. Each run starts
// from the current values, so a second run applies the ratio again.
VZ_REGISTER(MultiRes, Component) {
    t.Field("type", &MultiRes::type);
    t.Field("mrComponent", &MultiRes::mrComponent);
    t.Operation("DoMultiResScale", &MultiRes::DoMultiResScale);
    t.Operation("DoMultiResRect", &MultiRes::DoMultiResRect);
}

float MultiRes::GetMultiResX(const Screen& screen, float x) {
    return float(screen.width) / designResolution.x * x;
}

float MultiRes::GetMultiResY(const Screen& screen, float y) {
    return float(screen.height) / designResolution.y * y;
}

void MultiRes::Awake() {
    rect_ = rectTransform();
    if (mrComponent == MultiResComponent::Rect)
        DoMultiResRect();
    else
        DoMultiResScale();
}

glm::vec2 MultiRes::Factors() const {
    const Screen& screen = world().camera().screen();
    const glm::vec3 scale = transform().localScale();
    const glm::vec2 f{GetMultiResX(screen, scale.x), GetMultiResY(screen, scale.y)};
    // The products are compared, not the bare ratios, so an uneven local scale can change which
    // axis wins. At 1280 x 960 with scale 1, f is (2, 1): Min gives 1, Max 2, Average 1.5.
    switch (type) {
        case Type::Min:
            return glm::vec2(std::min(f.x, f.y));
        case Type::Max:
            return glm::vec2(std::max(f.x, f.y));
        case Type::Average:
            return glm::vec2((f.x + f.y) * 0.5f);
        case Type::Stretch:
            break;
    }
    return f;
}

// The depth of the scale becomes 0: the element is flat on the canvas.
void MultiRes::DoMultiResScale() {
    const glm::vec2 f = Factors();
    transform().SetLocalScale({f.x, f.y, 0});
}

void MultiRes::DoMultiResRect() {
    if (!rect_) return;
    rect_->SetSizeDelta(Factors() * rect_->sizeDelta());
}

}  // namespace vz
