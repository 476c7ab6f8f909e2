// Adapts one element, once at its start, to a screen of another shape than the 768 : 1024 it
// was laid out for: its scale by the ratio of the two aspects (per axis, or one shared factor),
// and its place spread out from (or drawn in towards) a HUD camera's position by the same
// ratio. Made for elements placed in the world in front of a camera of fixed height; on the
// canvas, anchors and the canvas's own fitting already do this work.
#pragma once

#include "engine/core/Component.h"

namespace vz {

class MultiResolutionScript : public Component {
    VZ_COMPONENT(MultiResolutionScript)
  public:
    bool multiResScale = false;
    bool multiResPosition = false;
    // The scale's mode; the first one set, in this order, decides.
    bool multiResStretch = false;
    bool multiResMaxRatio = false;
    bool multiResMinRatio = false;
    bool multiResAvgRatio = false;
    // The aspect terms the position step uses; the scale step overwrites them with the
    // screen's width x 1024 and height x 768.
    float designAspectX = 768;
    float designAspectY = 1024;
    // Its world position is the centre the position step spreads from; none: the main camera.
    Ref<Transform> HUDCamera;

    void Start() override;

    float SpreadX(float x) const;
    float SpreadY(float y) const;

  private:
    void ScaleStep();
    void PositionStep();
    glm::vec3 Centre() const;
};

}  // namespace vz
