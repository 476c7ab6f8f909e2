// The smoke puffs.
#include "game/components/SmokeAnimationScript.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace vz {

// Runs one puff per SmokeAnimation call, which starts the rise, growth and fade together and then
// schedules the next call itself. Start only fills in the start height and sets off the first call
// after startDelay.
VZ_REGISTER(SmokeAnimationScript, Component) {
    t.Field("yPosFrom", &SmokeAnimationScript::yPosFrom);
    t.Field("yPosTo", &SmokeAnimationScript::yPosTo);
    t.Field("scaleFrom", &SmokeAnimationScript::scaleFrom);
    t.Field("scaleTo", &SmokeAnimationScript::scaleTo);
    t.Field("startDelay", &SmokeAnimationScript::startDelay);
    t.Field("delayMin", &SmokeAnimationScript::delayMin);
    t.Field("delayMax", &SmokeAnimationScript::delayMax);
    t.Operation("SmokeAnimation", &SmokeAnimationScript::SmokeAnimation);
}

void SmokeAnimationScript::Start() {
    if (yPosFrom == -1) yPosFrom = transform().localPosition().y;
    Invoke("SmokeAnimation", startDelay);
}

// The cast drops the fraction: a pause of 0 gives 5.5, so 5 seconds, and a pause of -5 gives 0.5,
// so 0, which is raised to 1.
int SmokeAnimationScript::PuffInterval(int pause) {
    // A pause so negative that the next puff would come at once (or before this one) would
    // start a puff every frame.
    return std::max(1, int(float(pause) + 2 + kRiseTime));
}

void SmokeAnimationScript::SmokeAnimation() {
    Transform& t = transform();
    Tween::MoveLocalY(t, yPosTo, kRiseTime).From(yPosFrom);
    Tween::Scale(t, scaleTo, kRiseTime).From(scaleFrom);
    Tween::Alpha(gameObject(), 1, kFadeInTime)
        .OnComplete(IfAlive(this, [](SmokeAnimationScript& s) {
            // Chained to the end of the fade in, so the picture is gone after 1.5 + 0.4 + 1.8 =
            // 3.7 s, just after the 3.5 s rise.
            Tween::Alpha(s.gameObject(), 0, kFadeOutTime).SetDelay(kHoldTime);
        }));
    const int pause = world().random().Range(delayMin, delayMax);
    Invoke("SmokeAnimation", float(PuffInterval(pause)));
}

}  // namespace vz
