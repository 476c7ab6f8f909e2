// Sends an object once along a smooth path through marker objects (the children of `cubes`,
// in their order), a second after its scene starts: something flying across a screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/CatmullRomPath.h"

namespace vz {

class SplineMoveScript : public Component {
    VZ_COMPONENT(SplineMoveScript)
  public:
    Ref<Transform> cubes;  // its children are the path's points

    static constexpr float kStartDelay = 1;
    static constexpr float kSpeed = 5;  // world units per second

    void Start() override;

    // The path as laid out on start, for drawing guides; empty before.
    const CatmullRomPath& visualizePath() const { return visualizePath_; }

  private:
    CatmullRomPath visualizePath_;
};

}  // namespace vz
