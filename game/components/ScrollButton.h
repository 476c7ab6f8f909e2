// A button for entries of a scrolling list: a finger that goes down on it may be starting a
// scroll, so pressing, lifting and leaving show nothing; only a click acts, with a short squeeze.
#pragma once

#include "engine/ui/Button.h"

namespace vz {

class ScrollButton : public Button {
    VZ_COMPONENT(ScrollButton)
  public:
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

    // Clicks it from a scene event: the squeeze and the click list.
    void ItemClick();

  private:
    void Animate();
};

}  // namespace vz
