// Pointer events bound by the scene: each event runs its event list (operations by name on
// components, plus listeners added by code).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Events.h"

namespace vz {

class EventTrigger : public Component {
    VZ_COMPONENT(EventTrigger)
  public:
    EventList pointerDown, pointerUp, click, beginDrag, drag, endDrag, exit;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { pointerDown.Invoke(); }
    void OnPointerUp(const PointerEvent&) override { pointerUp.Invoke(); }
    void OnPointerClick(const PointerEvent&) override { click.Invoke(); }
    void OnBeginDrag(const PointerEvent&) override { beginDrag.Invoke(); }
    void OnDrag(const PointerEvent&) override { drag.Invoke(); }
    void OnEndDrag(const PointerEvent&) override { endDrag.Invoke(); }
    void OnPointerExit(const PointerEvent&) override { exit.Invoke(); }
};

}  // namespace vz
