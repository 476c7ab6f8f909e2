// Components: enabling, named calls and routines.
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz {

// Turns enabling, delayed calls and routines into requests to the world that owns the component's
// object. Operation names are resolved through the virtual Type(), so the lookup uses the actual
// subclass's registry entry. Delayed calls and routines are then handed to the world, while
// CallOperation runs its operation at once. The world is reached through owner_, so the component
// must be attached to an object first.
VZ_REGISTER(Component, Component) {}

const TypeInfo& Component::Type() const {
    return StaticType();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is already stored, but no callback is due yet on an inactive object, before
    // Awake or during destruction.
    if (!owner_->activeInHierarchy() || destroying_ || !awoken_) return;
    if (enabled) {
        world().ComponentActivated(*this);
    } else if (enabledCalled_) {
        // Cleared before the callback, so a nested switch inside OnDisable does not find the old
        // OnEnable still unmatched.
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::Invoke(std::string_view op, float delay) {
    InvokeRepeating(op, delay, -1.0f);
}

void Component::InvokeRepeating(std::string_view op, float delay, float rate) {
    // A delayed call carries no argument: of overloads, the one that takes none.
    const OperationInfo* info =
        Type().FindOperation(op, [](ArgKind k) { return k == ArgKind::None; });
    if (!info) {
        Log::Error(Cat("delayed call \"", op, "\" on ", Type().name, " of \"", owner_->name(),
                       "\": no such operation"));
        return;
    }
    world().ScheduleInvoke(*this, *info, delay, rate);
}

void Component::CancelInvoke() {
    world().CancelInvokes(*this, {});
}
void Component::CancelInvoke(std::string_view op) {
    // An empty name would equal the request above, which names no operation, so it is ignored
    // here.
    if (!op.empty()) world().CancelInvokes(*this, op);
}
bool Component::IsInvoking(std::string_view op) const {
    return world().IsInvoking(*this, op);
}

bool Component::CallOperation(std::string_view op, const Value& arg) {
    const OperationInfo* info =
        Type().FindOperation(op, [&](ArgKind k) { return ArgFits(k, arg); });
    if (!info) {
        Log::Error(Cat("operation \"", op, "\" not found on ", Type().name, " of \"",
                       owner_->name(), "\""));
        return false;
    }
    info->call(*this, arg);
    return true;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return world().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) {
    world().StopRoutine(handle);
}
void Component::StopAllCoroutines() {
    world().StopRoutines(*this);
}

void Component::QueueDestroy(float delay) {
    world().QueueDestroy(*this, delay);
}

}  // namespace vz
