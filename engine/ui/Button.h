// A button: a click event list (filled by scene files, plus listeners added by code), an
// interactable switch, a repeat while held (for steps such as turning), and a visible pressed
// state — the pressed or disabled sprite when one is
// given, otherwise a darker tint and a slight squeeze while the finger is on it.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/ui/Sprite.h"

namespace vz {

class Graphic;

class Button : public Component {
    VZ_COMPONENT(Button)
  public:
    EventList onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the graphic on the button's own object
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.95f;
    // Held down, a button with a repeat clicks from repeatDelay seconds on, every
    // repeatInterval (0: no repeat); a release after repeats clicks no more, so a hold of any
    // length is a steady run of steps.
    float repeatDelay = 0.4f;
    float repeatInterval = 0;

    // Its own switch and every canvas group above it allow it to react.
    bool IsInteractable() const;
    // The finger went down on it and has not left or lifted.
    bool isPressed() const { return down_ && inside_; }
    // How much it is squeezed when drawn (1 when not).
    float visualScale() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    // Invokes onClick when interactable.
    void OnPointerClick(const PointerEvent& e) override;

    // Clicks it from code: onClick when interactable.
    void Press();

  private:
    enum class Look { Normal, Pressed, Disabled };
    void ShowLook(Look look);
    Graphic* Target();
    bool down_ = false, inside_ = false;
    float heldFor_ = 0;
    int repeats_ = 0;
    Look shown_ = Look::Normal;
};

}  // namespace vz
