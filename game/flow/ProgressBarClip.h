// Shows only the part of a sliding progress bar that lies over its track: the bar slides in
// from the left, and the share of it that has reached the track is drawn, as a fill from the
// bar's right edge.
#pragma once

#include "engine/core/Component.h"

namespace vz {

class ProgressBarClip : public Component {
    VZ_COMPONENT(ProgressBarClip)
  public:
    // The bar's width in its parent's units; the bar is fully over the track at local x 0.
    float width = 560;

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    void Apply();
};

}  // namespace vz
