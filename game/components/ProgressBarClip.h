// Shows only the part of a sliding progress bar that lies over its track, with both ends of the
// fill rounded at every amount. The bar slides in from the left and is drawn as a fill from its
// right edge, so its rounded front is always its own; a square-cut left end would poke out of
// the track's rounded end, so the left end is a separate round cap standing at the track's left
// end. The bar shows from the middle of the cap on, and while the fill is still shorter than
// the cap the cap alone grows with it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vz {

class RectTransform;

class ProgressBarClip : public Component {
    VZ_COMPONENT(ProgressBarClip)
  public:
    // The bar's width in its parent's units; the bar is fully over the track at local x 0.
    float width = 560;
    // The margin between each end of the bar's picture and the fill drawn in it.
    float inset = 0;
    // The round left end of the fill (pivot at its left edge, placed at the track's left end
    // plus `inset`); none: the bar is cut square where the track begins.
    Ref<RectTransform> cap;

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    void Apply();
};

}  // namespace vz
