// A piece placed on the candy (a sticker, a topping): it starts at a random spot of its area,
// follows the finger that drags it, and a tap selects it for the tool bar and shows or hides
// the bar. While the finger moves the piece goes wherever it is taken; let go where the child
// could not wholly see or reach it (partly off the window, or partly under a bar, the tool bar
// included), it comes back to the nearest spot where it is whole in view and clear of them; so
// it does when the window changes shape under it, and when the tool bar turns or zooms it.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace vz {

class PanningTools;

class DecorationSubItem : public Component {
    VZ_COMPONENT(DecorationSubItem)
  public:
    Ref<PanningTools> panningTools;
    glm::vec2 minPos{0};  // the area of the start spot, as anchored positions (both included)
    glm::vec2 maxPos{0};
    bool allowToolsBar = true;
    // Off for a piece the finger brings, which starts where it is let go.
    bool startAtRandom = true;

    bool didDrag() const { return didDrag_; }
    glm::vec2 offset() const { return offset_; }

    void Start() override;
    void LateUpdate() override;
    bool HandlesPointer() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    // To the nearest spot where it is whole in view and clear of the bars, if it is not: at
    // a release, a window's change of shape, and a tool bar step that makes it larger.
    void BringBackIntoView();

    // A rect's bounds on the screen, as it lies.
    struct ScreenBox {
        glm::vec2 lo{0}, hi{0};
    };

  private:
    void ShowTools(bool show);

    glm::vec2 offset_{0};  // from the pointer to the piece, in screen pixels
    bool didDrag_ = false;
    glm::ivec2 keptInViewOf_{0};  // the window size, in pixels, it was last checked against
    // The bars it keeps clear of, as they stood at the last release: kept for its room, since
    // a release is a frame of play.
    std::vector<ScreenBox> bars_;
};

}  // namespace vz
