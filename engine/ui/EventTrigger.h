// Pointer events bound by the scene: each event runs its event list (operations by name on
// components, plus listeners added by code), handing the pointer event to operations that take
// it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Events.h"

namespace vz {

class EventTrigger : public Component {
    VZ_COMPONENT(EventTrigger)
  public:
    EventList pointerDown, pointerUp, click, beginDrag, drag, endDrag, exit;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override { pointerDown.Invoke(e); }
    void OnPointerUp(const PointerEvent& e) override { pointerUp.Invoke(e); }
    void OnPointerClick(const PointerEvent& e) override { click.Invoke(e); }
    void OnBeginDrag(const PointerEvent& e) override { beginDrag.Invoke(e); }
    void OnDrag(const PointerEvent& e) override { drag.Invoke(e); }
    void OnEndDrag(const PointerEvent& e) override { endDrag.Invoke(e); }
    void OnPointerExit(const PointerEvent& e) override { exit.Invoke(e); }
};

}  // namespace vz
