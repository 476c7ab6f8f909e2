// Plays an animation clip on its object and the children the clip names. Enabling it starts
// the clip from the beginning (or where it was, with keepStateOnDisable); disabling it leaves
// every animated value where the last frame put it. Follows game time.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimationClip.h"

namespace vz {

class Animator : public Component {
    VZ_COMPONENT(Animator)
  public:
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    bool keepStateOnDisable = false;

    // Starts `clip` from its beginning; Stop holds the pose reached.
    void Play();
    void Play(std::shared_ptr<AnimationClip> other);
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }

    // Poses the animated objects as the clip has them at time t (looped or held at the end).
    void Sample(float t);

    void OnEnable() override;
    void Update() override;

  private:
    struct Target {
        Ref<GameObject> object;
        Ref<Component> colored;  // the first component with a colour, for colour curves
        bool resolved = false;
        bool found = false;  // a missing child is reported once, not every frame
    };
    Target& TargetFor(size_t curve);
    void ApplyCurve(const AnimationClip::Curve& curve, Target& target, float value);

    std::vector<Target> targets_;
    const AnimationClip* boundClip_ = nullptr;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace vz
