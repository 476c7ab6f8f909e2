// Tosses its object's physics body up now and then, and whenever a finger touches it: sugar
// crystals hopping about in the spinning pan, which a child can flick.
#pragma once

#include "engine/core/Component.h"

namespace vz {

class Tumble : public Component {
    VZ_COMPONENT(Tumble)
  public:
    float kickSpeed = 3;  // world units per second, upwards
    float spread = 1.5f;  // the largest sideways speed, either way
    float pauseMin = 0.4f;
    float pauseMax = 1.2f;  // seconds between tosses, drawn between the two

    void OnEnable() override;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;

  private:
    void Kick();
    void Toss();
};

}  // namespace vz
