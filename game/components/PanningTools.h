// The tool bar of the decoration scene: its buttons turn, zoom and delete the selected piece in
// fixed steps. It shows while a piece is selected (its object's active state is whether it
// shows); the pieces and the decoration categories select, show and hide it.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace vz {

class PanningTools : public Component {
    VZ_COMPONENT(PanningTools)
  public:
    Ref<Transform> selectedItem;  // the piece the buttons act on; may be empty
    // The bars and buttons a released piece must not stay hidden under (see DecorationSubItem).
    std::vector<Ref<RectTransform>> keepClearOf;

    // Steps a child sees at one tap (finer ones passed unnoticed); held, a button repeats.
    static constexpr float kTurnStep = 15;  // degrees
    static constexpr float kZoomStep = 0.1f;
    static constexpr float kZoomMax = 1.6f;  // no zoom in from this x scale on
    static constexpr float kZoomMin = 0.6f;  // no zoom out from this x scale down

    // Bound to the bar's buttons; each clicks first.
    void DeleteClicked();
    void RotateLeftClicked();
    void RotateRightClicked();
    void ZoomInClicked();
    void ZoomOutClicked();

    bool IsShown() const;
    void Show(bool show);

  private:
    void Click();
    void Turn(float degrees);
    void Zoom(float step);
    static void KeepInView(Transform& piece);
};

}  // namespace vz
