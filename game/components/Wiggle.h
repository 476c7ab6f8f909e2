// Makes an object wander around its resting place in little random trips, out and back, so a
// cloud or a mascot never stands quite still. Stopping slows the trips down until they last
// 4 seconds and then leaves the object where it is; starting again speeds them back up.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace vz {

class Wiggle : public Component {
    VZ_COMPONENT(Wiggle)
  public:
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);  // trip time fraction to progress
    glm::vec3 distance{0};  // the farthest a trip goes on each local axis
    float speed = 1;        // seconds a trip takes, out and back
    bool canWiggle = true;

    // The trip length a stop slows down to before the object stands still.
    static constexpr float kStillSpeed = 4;
    static constexpr float kRampStep = 0.1f;
    static constexpr float kRampPeriod = 0.035f;

    void Start() override;
    void Update() override;

    void StartWiggle();
    void StopWiggle();

    glm::vec3 startPos() const { return startPos_; }
    glm::vec3 toPos() const { return toPos_; }

  private:
    void Setup();
    void PickTrip();
    void AttainTargetSpeed();
    void ReleaseSpeed();

    glm::vec3 startPos_{0};
    glm::vec3 toPos_{0};
    double timeStart_ = 0;
    float targetSpeed_ = 1;
};

}  // namespace vz
