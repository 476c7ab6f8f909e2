// DebugLog component.
#include "engine/core/DebugLog.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace vz {

// Logs a message after a delay, once or repeatedly; Start schedules Write by its registered name,
// so the string there must match the one registered here.
VZ_REGISTER(DebugLog, Component) {
    t.Field("message", &DebugLog::message);
    t.Field("delay", &DebugLog::delay);
    t.Field("repeat", &DebugLog::repeat);
    t.Operation("Write", &DebugLog::Write);
}

void DebugLog::Start() {
    if (repeat > 0)
        InvokeRepeating("Write", delay, repeat);
    else
        Invoke("Write", delay);
}

void DebugLog::Write() {
    Log::Info(message);
}

}  // namespace vz
