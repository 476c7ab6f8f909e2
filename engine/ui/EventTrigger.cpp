// EventTrigger.
#include "engine/ui/EventTrigger.h"

#include "engine/core/TypeRegistry.h"

namespace vz {

// Opens the seven pointer events to scene data: a scene binds operations under these names, and
// the matching pointer callback in the header invokes that list.
VZ_REGISTER(EventTrigger, Component) {
    t.Field("pointerDown", &EventTrigger::pointerDown);
    t.Field("pointerUp", &EventTrigger::pointerUp);
    t.Field("click", &EventTrigger::click);
    t.Field("beginDrag", &EventTrigger::beginDrag);
    t.Field("drag", &EventTrigger::drag);
    t.Field("endDrag", &EventTrigger::endDrag);
    t.Field("exit", &EventTrigger::exit);
}

}  // namespace vz
