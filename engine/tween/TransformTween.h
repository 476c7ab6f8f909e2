// A transform tween set up in a scene file and started by one operation ("Play"); the next
// button's attention animation is one. The fields say what moves, between which values, for
// how long, with which ease (by name), how many plays and whether they swing back.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace vz {

class TransformTween : public Component {
    VZ_COMPONENT(TransformTween)
  public:
    // "localPosition", "position" (world), "anchoredPosition" (x and y of `from` and `to`),
    // "scale" or "rotation" (local Euler angles, degrees).
    std::string property = "scale";
    glm::vec3 from{1};
    glm::vec3 to{1};
    bool useFrom = false;  // false: start from the value the property has when it plays
    float duration = 1;
    float delay = 0;
    std::string ease = "linear";
    int loops = 1;  // plays in all; -1 endless
    bool pingPong = false;
    bool playOnStart = false;

    // Starts it again from the beginning (a run still going is cancelled first).
    void Play();
    // Cancels it; the object stays where the tween left it.
    void Stop();
    bool IsPlaying() const { return running_.IsActive(); }

    void Start() override;

  private:
    Tween running_;
};

}  // namespace vz
