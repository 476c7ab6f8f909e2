// Adapts one element, once as it comes into being, to a screen of another resolution than the
// 640 x 960 pixels it was laid out for: its local scale or its rect's size grows by the ratio
// of the screen's pixels to those, one factor per axis or one shared factor.
// Only for elements sized in screen pixels: under the canvas, which already scales with the
// window, it would scale them twice.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace vz {

struct Screen;

class MultiRes : public Component {
    VZ_COMPONENT(MultiRes)
  public:
    // How the two axis factors make the one used: the smaller, the larger, their mean, or
    // each axis its own.
    enum class Type { Min = 0, Max = 1, Average = 2, Stretch = 3 };
    enum class MultiResComponent { Scale = 0, Rect = 1 };

    enum Type type = Type::Min;  // the tag: Type() is every component's type description
    MultiResComponent mrComponent = MultiResComponent::Scale;

    static constexpr glm::vec2 designResolution{640, 960};

    // x grown by the screen's width over the design's; y by the heights.
    static float GetMultiResX(const Screen& screen, float x);
    static float GetMultiResY(const Screen& screen, float y);

    void Awake() override;
    void DoMultiResScale();
    void DoMultiResRect();

  private:
    // The factors for x and y, from the local scale, combined as `type` says.
    glm::vec2 Factors() const;

    RectTransform* rect_ = nullptr;
};

}  // namespace vz
