// The root of everything the UI draws. Each frame a canvas sizes its rect to the camera's
// canvas (the window's shape, at least 576 x 1024 units: see Camera.h) and sits on the camera's
// canvas plane at scale 0.01, so 100 canvas units are one world unit. Canvases inside another
// canvas are drawn as part of it.
#pragma once

#include "engine/core/Component.h"

namespace vz {

class Canvas : public Component {
    VZ_COMPONENT(Canvas)
  public:
    int sortingOrder = 0;  // higher draws later, above

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // No canvas above it.
    bool isRootCanvas() const;
    // Sizes and places a root canvas for the camera now (the UI does this every frame).
    void Fit();

  private:
    bool warned_ = false;
};

}  // namespace vz
