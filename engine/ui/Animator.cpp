// Animator: clip time, and writing sampled values onto transforms, colours and active flags.
#include "engine/ui/Animator.h"

#include <cmath>

#include "engine/core/Colored.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz {

// Advances a clip's time each frame and writes its curves' values onto objects. Update moves time_
// and calls Sample, which wraps or clamps the time, finds each curve's object through TargetFor
// and passes the evaluated value to ApplyCurve. Lookups are cached in targets_, in step with the
// clip's curves, and start afresh when Sample sees a different clip.
VZ_REGISTER(Animator, Component) {
    t.Field("clip", &Animator::clip);
    t.Field("speed", &Animator::speed);
    t.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    // The cast picks the overload without arguments, as Play alone would be ambiguous.
    t.Operation("Play", static_cast<void (Animator::*)()>(&Animator::Play));
    t.Operation("Stop", &Animator::Stop);
}

// Nothing is posed here; the first sample comes with the next Update, after time has advanced.
void Animator::Play() {
    time_ = 0;
    playing_ = clip != nullptr;
}

void Animator::Play(std::shared_ptr<AnimationClip> other) {
    clip = std::move(other);
    Play();
}

void Animator::Stop() {
    playing_ = false;
}

// A clip that was stopped or had ended also resumes here when its state is kept.
void Animator::OnEnable() {
    if (keepStateOnDisable && time_ > 0)
        playing_ = clip != nullptr;
    else
        Play();
}

void Animator::Update() {
    if (!playing_ || !clip) return;
    time_ += world().time().deltaTime * speed;
    Sample(time_);
    // Tested after sampling, so the end pose is written before playback stops: at length 1.2, a
    // step from 1.19 to 1.21 samples 1.2 and then ends.
    if (!clip->loop && time_ >= clip->length) playing_ = false;
}

Animator::Target& Animator::TargetFor(size_t i) {
    Target& target = targets_[i];
    // A child that was found but has since been destroyed is looked up again; one never found is
    // not.
    if (target.resolved && (target.object.Get() || !target.found)) return target;
    const AnimationClip::Curve& curve = clip->curves[i];
    target.resolved = true;
    Transform* t = curve.path.empty() ? &transform() : transform().Find(curve.path);
    target.found = t != nullptr;
    if (!t) {
        Log::Error(Cat("animator on \"", gameObject().name(), "\": clip \"", clip->path,
                       "\" animates \"", curve.path, "\", which is not a child of it"));
        target.object = nullptr;
        return target;
    }
    target.object = &t->gameObject();
    target.colored = nullptr;
    for (const auto& c : t->gameObject().components()) {
        if (dynamic_cast<Colored*>(c.get())) {
            target.colored = c.get();
            break;
        }
    }
    return target;
}

void Animator::Sample(float t) {
    if (!clip) return;
    if (boundClip_ != clip.get()) {
        boundClip_ = clip.get();
        targets_.assign(clip->curves.size(), Target{});
    }
    float at = t;
    // At t = 3 a clip of length 1.2 is sampled at 0.6. A looping clip of length 0 takes the other
    // branch, avoiding fmod by zero.
    if (clip->loop && clip->length > 0)
        at = std::fmod(t, clip->length);
    else
        at = std::min(t, clip->length);
    for (size_t i = 0; i < clip->curves.size(); ++i) {
        Target& target = TargetFor(i);
        if (target.object.Get()) ApplyCurve(clip->curves[i], target, clip->curves[i].Evaluate(at));
    }
}

// Needs a live target.object, which Sample checks first. Each case changes its own channel and
// writes the rest back, so separate curves can drive x and y.
void Animator::ApplyCurve(const AnimationClip::Curve& curve, Target& target, float v) {
    GameObject& object = *target.object.Get();
    Transform& t = object.transform();
    switch (curve.property) {
        case AnimatedProperty::LocalPositionX:
        case AnimatedProperty::LocalPositionY:
        case AnimatedProperty::LocalPositionZ: {
            glm::vec3 p = t.localPosition();
            // Relies on X, Y and Z being consecutive in the enum: LocalPositionZ gives index 2.
            p[int(curve.property) - int(AnimatedProperty::LocalPositionX)] = v;
            t.SetLocalPosition(p);
            break;
        }
        case AnimatedProperty::AnchoredPositionX:
        case AnimatedProperty::AnchoredPositionY:
            if (RectTransform* r = object.rectTransform()) {
                glm::vec2 p = r->anchoredPosition();
                p[curve.property == AnimatedProperty::AnchoredPositionX ? 0 : 1] = v;
                r->SetAnchoredPosition(p);
            }
            break;
        case AnimatedProperty::LocalScaleX:
        case AnimatedProperty::LocalScaleY:
        case AnimatedProperty::LocalScaleZ: {
            glm::vec3 s = t.localScale();
            s[int(curve.property) - int(AnimatedProperty::LocalScaleX)] = v;
            t.SetLocalScale(s);
            break;
        }
        case AnimatedProperty::LocalScale: {
            const glm::vec3 s = t.localScale();
            t.SetLocalScale({v, v, s.z});
            break;
        }
        case AnimatedProperty::RotationZ: {
            glm::vec3 e = t.localEulerAngles();
            e.z = v;
            t.SetLocalEulerAngles(e);
            break;
        }
        case AnimatedProperty::ColorR:
        case AnimatedProperty::ColorG:
        case AnimatedProperty::ColorB:
        case AnimatedProperty::Alpha:
            if (auto* c = dynamic_cast<Colored*>(target.colored.Get())) {
                Color color = c->color();
                // The order must match the enum, where Alpha directly follows ColorB and so gives
                // index 3.
                float* channel[] = {&color.r, &color.g, &color.b, &color.a};
                *channel[int(curve.property) - int(AnimatedProperty::ColorR)] = v;
                c->SetColor(color);
            }
            break;
        case AnimatedProperty::Active:
            // SetActive is called just when the state differs, not on each frame.
            if (object.activeSelf() != (v >= 0.5f)) object.SetActive(v >= 0.5f);
            break;
    }
}

}  // namespace vz
