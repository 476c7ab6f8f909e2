// The scene-configured transform tween: reads its fields when played, reports bad ones.
#include "engine/tween/TransformTween.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace vz {

// Exposes the tween's settings and its Play and Stop operations by name, and turns those settings
// into a running Tween. Play reads the fields afresh each time, picks the Tween factory by
// `property`, applies ease, delay and loops, and keeps the handle in running_ so that Stop can end
// it.
VZ_REGISTER(TransformTween, Component) {
    t.Field("property", &TransformTween::property);
    t.Field("from", &TransformTween::from);
    t.Field("to", &TransformTween::to);
    t.Field("useFrom", &TransformTween::useFrom);
    t.Field("duration", &TransformTween::duration);
    t.Field("delay", &TransformTween::delay);
    t.Field("ease", &TransformTween::ease);
    t.Field("loops", &TransformTween::loops);
    t.Field("pingPong", &TransformTween::pingPong);
    t.Field("playOnStart", &TransformTween::playOnStart);
    t.Operation("Play", &TransformTween::Play);
    t.Operation("Stop", &TransformTween::Stop);
}

void TransformTween::Start() {
    if (playOnStart) Play();
}

void TransformTween::Play() {
    // The earlier tween ends before the settings are checked, so a Play that fails on a bad
    // property leaves nothing running.
    Stop();
    const std::string where = Cat("TransformTween on \"", gameObject().name(), "\"");
    Ease parsed = Ease::Linear;
    // ParseEase leaves `parsed` untouched on failure, so a bad ease name is logged and the tween
    // still plays.
    if (!ParseEase(ease, parsed))
        Log::Error(Cat(where, ": unknown ease \"", ease, "\"; it plays linear"));

    Tween t;
    if (property == "localPosition") {
        t = Tween::MoveLocal(transform(), to, duration);
    } else if (property == "position") {
        t = Tween::Move(transform(), to, duration);
    } else if (property == "scale") {
        t = Tween::Scale(transform(), to, duration);
    } else if (property == "rotation") {
        t = Tween::Rotate(transform(), to, duration);
    } else if (property == "anchoredPosition") {
        RectTransform* rect = rectTransform();
        if (!rect) {
            Log::Error(Cat(where, ": \"anchoredPosition\" needs a rect transform"));
            return;
        }
        // The anchored position is two-dimensional, so the z of `to` is dropped.
        t = Tween::MoveAnchored(*rect, glm::vec2(to), duration);
    } else {
        Log::Error(Cat(where, ": unknown property \"", property,
                       "\" (localPosition, position, anchoredPosition, scale or rotation)"));
        return;
    }
    // A loop count of 0 plays once; other values are passed on as they are.
    t.SetEase(parsed).SetDelay(delay).SetLoops(loops == 0 ? 1 : loops,
                                               pingPong ? LoopType::PingPong : LoopType::Restart);
    if (useFrom) t.From(from);
    running_ = t;
}

void TransformTween::Stop() {
    running_.Kill();
    // Drops the killed tween's handle, so a later Stop or Play does not act on it again.
    running_ = {};
}

}  // namespace vz
