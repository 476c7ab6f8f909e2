// A thumbnail of the sub-item bar under the finger. Along the bar a drag scrolls it, as a drag
// on the bar anywhere does; pulled out of the bar a thumbnail places its sub-item, and a piece
// follows the finger and stays where it is let go. A press on a gliding bar only stops it: the
// thumbnail under the finger is not applied.
#pragma once

#include "engine/core/Component.h"

namespace vz {

class DecorationItem;
class DecorationSubItem;
class ScrollRect;

class ThumbnailDrag : public Component {
    VZ_COMPONENT(ThumbnailDrag)
  public:
    // Set by the category that fills the bar: whose sub-item this is, and which.
    Ref<DecorationItem> category;
    int num = 0;

    // A bar gliding faster than this (canvas units a second) is stopped by a press, not tapped.
    static constexpr float kGliding = 40;

    // Whether the press now ending is a tap on this thumbnail (not one that stopped the bar).
    bool TakesTap() const { return !stoppedGlide_; }

    bool HandlesPointer() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

  private:
    ScrollRect* Bar() const;
    enum class Mode { None, Scroll, Piece, Apply };
    Mode mode_ = Mode::None;
    bool stoppedGlide_ = false;
    Ref<DecorationSubItem> piece_;
};

}  // namespace vz
