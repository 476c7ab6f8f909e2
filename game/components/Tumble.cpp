// The tossed crystals.
#include "game/components/Tumble.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"

namespace vz {

VZ_REGISTER(Tumble, Component) {
    t.Field("kickSpeed", &Tumble::kickSpeed);
    t.Field("spread", &Tumble::spread);
    t.Field("pauseMin", &Tumble::pauseMin);
    t.Field("pauseMax", &Tumble::pauseMax);
    t.Operation("Kick", &Tumble::Kick);
}

// Delayed calls outlive a hidden object, so each showing starts one chain of tosses afresh.
void Tumble::OnEnable() {
    CancelInvoke("Kick");
    Invoke("Kick", world().random().Range(pauseMin, pauseMax));
}

void Tumble::Kick() {
    if (!isActiveAndEnabled()) return;  // hidden: the next showing starts again
    Toss();
    Invoke("Kick", world().random().Range(pauseMin, pauseMax));
}

void Tumble::OnPointerDown(const PointerEvent&) {
    Toss();
}

void Tumble::Toss() {
    if (auto* body = GetComponent<Rigidbody2D>())
        body->SetVelocity({world().random().Range(-spread, spread), kickSpeed});
}

}  // namespace vz
