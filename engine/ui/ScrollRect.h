// A scroll view: its object is the viewport (give it a RectMask to clip, and a graphic so the
// finger can take it where no child is), and `content`, a child rect, moves under the finger
// along the allowed axes. Released with speed it glides on and slows down; pulled past an end it
// gives less and less, and springs back when let go. Buttons inside it still click on a tap: a
// drag that starts on one scrolls the view instead (the event system hands the drag up here).
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace vz {

class ScrollRect : public Component {
    VZ_COMPONENT(ScrollRect)
  public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    // The part of its speed a gliding content keeps after one second.
    float decelerationRate = 0.135f;
    // About how long, in seconds, a content pulled past an end takes to spring back.
    float elasticity = 0.1f;

    glm::vec2 velocity() const { return velocity_; }
    bool isDragging() const { return dragging_; }
    // Stops any glide or spring (for code that puts the content somewhere itself).
    void StopMovement();
    // How far the content lies past its ends (0 when it is within them), in viewport units:
    // what would have to be added to its position to bring it back.
    glm::vec2 Overshoot() const;

    bool HandlesPointer() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void LateUpdate() override;

  private:
    bool PointerLocal(const PointerEvent& e, glm::vec2& local) const;
    glm::vec2 Overshoot(glm::vec2 delta) const;
    glm::vec2 Allowed(glm::vec2 v) const;

    glm::vec2 pointerStart_{0}, contentStart_{0}, previous_{0}, velocity_{0}, springSpeed_{0};
    bool dragging_ = false;
};

}  // namespace vz
