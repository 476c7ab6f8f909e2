// Gives its object a ring-shaped edge collider (a closed chain of segments, clockwise from the
// top) that bodies bounce against inside and out, and rebuilds it whenever its radius or number
// of segments is changed.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace vz {

class EdgeCollider2D;

class CircleEdgeCollider : public Component {
    VZ_COMPONENT(CircleEdgeCollider)
  public:
    float Radius = 1;    // local units
    int NumPoints = 32;  // segments; below 1 there is no ring and the collider is left alone

    void Start() override;
    void Update() override;

    // The NumPoints + 1 points of a ring, the last equal to the first.
    static std::vector<glm::vec2> RingPoints(float radius, int segments);
    int buildCount() const { return buildCount_; }

  private:
    void Build();

    Ref<EdgeCollider2D> EdgeCollider;
    float CurrentRadius = 0;
    int refusedPoints_ = 1;  // a segment count already reported as no ring (1: none)
    int buildCount_ = 0;
};

}  // namespace vz
