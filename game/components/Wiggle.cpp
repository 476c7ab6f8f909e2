// The wandering motion.
#include "game/components/Wiggle.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz {

// Moves the object from startPos_ out to a random toPos_ and back, with Update picking a new trip
// once the time is up. StartWiggle and StopWiggle work through repeating calls that change speed,
// the seconds per trip, step by step. Each cancels the other's calls so that only one ramp runs,
// and canWiggle stays true until the slow-down ends.
VZ_REGISTER(Wiggle, Component) {
    t.Field("curve", &Wiggle::curve);
    t.Field("distance", &Wiggle::distance);
    t.Field("speed", &Wiggle::speed);
    t.Field("canWiggle", &Wiggle::canWiggle);
    t.Operation("StartWiggle", &Wiggle::StartWiggle);
    t.Operation("StopWiggle", &Wiggle::StopWiggle);
    t.Operation("AttainTargetSpeed", &Wiggle::AttainTargetSpeed);
    t.Operation("ReleaseSpeed", &Wiggle::ReleaseSpeed);
}

// The trip length set in the scene is the one every later start ramps back down to.
void Wiggle::Start() {
    targetSpeed_ = speed;
    Setup();
    if (canWiggle) StartWiggle();
}

void Wiggle::PickTrip() {
    Random& random = world().random();
    const glm::vec3 r{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                      random.Range(-1.0f, 1.0f)};
    toPos_ = startPos_ + r * distance;
    timeStart_ = world().time().time;
}

void Wiggle::Setup() {
    startPos_ = transform().localPosition();
    PickTrip();
}

// Wherever the object stands becomes its resting place.
void Wiggle::StartWiggle() {
    Setup();
    // A slow-down still going would fight the speed-up.
    CancelInvoke("ReleaseSpeed");
    CancelInvoke("AttainTargetSpeed");
    InvokeRepeating("AttainTargetSpeed", kRampPeriod, kRampPeriod);
    canWiggle = true;
}

void Wiggle::StopWiggle() {
    CancelInvoke("AttainTargetSpeed");
    CancelInvoke("ReleaseSpeed");
    InvokeRepeating("ReleaseSpeed", kRampPeriod, kRampPeriod);
}

// Lower speed means shorter trips: from 4 down to 1 takes about 30 steps, roughly a second. The
// final assignment removes any overshoot.
void Wiggle::AttainTargetSpeed() {
    if (speed > targetSpeed_) {
        speed -= kRampStep;
    } else {
        CancelInvoke("AttainTargetSpeed");
        speed = targetSpeed_;
    }
}

void Wiggle::ReleaseSpeed() {
    if (speed < kStillSpeed) {
        speed += kRampStep;
    } else {
        CancelInvoke("ReleaseSpeed");
        canWiggle = false;
        speed = kStillSpeed;
    }
}

void Wiggle::Update() {
    if (!canWiggle || speed <= 0) return;
    // Uses the current speed, so a ramp step also shifts the running trip: 0.5 s in is t = 0.5 at
    // speed 1, but 0.25 at speed 2.
    const float t = float((world().time().time - timeStart_) / double(speed));
    const float a = curve.Evaluate(t);
    if (t > 1) {
        PickTrip();  // it stays where it is for this frame
    } else if (t < 0.5f) {
        // With the linear curve, t = 0.25 is halfway out and t = 0.75 halfway back. The curve
        // should pass 0.5 at half time for the two halves to meet.
        transform().SetLocalPosition(startPos_ +
                                     (toPos_ - startPos_) * std::clamp(2 * a, 0.0f, 1.0f));
    } else {
        transform().SetLocalPosition(toPos_ +
                                     (startPos_ - toPos_) * std::clamp(2 * (a - 0.5f), 0.0f, 1.0f));
    }
}

}  // namespace vz
