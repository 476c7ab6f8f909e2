// Sends an object once along a smooth path through marker objects (the children of `cubes`,
// in their order), a second after its scene starts: something flying across a screen. It keeps
// to the markers as they are laid out, in flight and once arrived.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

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
    void LateUpdate() override;

    // The path as laid out on start, for drawing guides; empty before.
    const CatmullRomPath& visualizePath() const { return visualizePath_; }

  private:
    std::vector<glm::vec3> MarkerPoints() const;
    bool MarkersMoved() const;  // since the path was laid through them
    void Follow(float along);   // to that fraction of the path through the markers as they are

    CatmullRomPath visualizePath_;
    float along_ = -1;  // how far along it is, from when the flight begins
};

}  // namespace vz
