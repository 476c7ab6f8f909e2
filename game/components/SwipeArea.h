// A place the finger can swipe across: a quick stroke to the left or the right raises its event
// (the album's large picture turns to the next or the one before). A tap is no swipe, and a
// stroke more up and down than across is not one either.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Events.h"

namespace vz {

class SwipeArea : public Component {
    VZ_COMPONENT(SwipeArea)
  public:
    EventList onSwipeLeft;   // the finger went to the left: the next picture
    EventList onSwipeRight;  // to the right: the one before
    float minDistance = 80;  // canvas units across

    bool HandlesPointer() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void OnEndDrag(const PointerEvent& e) override;

    // What a stroke from `from` to `to` (canvas units) is: -1 left, 1 right, 0 none.
    static int Direction(float dx, float dy, float minDistance);
};

}  // namespace vz
