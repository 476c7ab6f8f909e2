// The base of everything the UI draws (images, raw images, texts, particles): a colour with
// alpha that fades and tweens reach through Colored, and whether the pointer can hit it.
// Graphics need a rect transform and are drawn when they sit under a canvas.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Colored.h"
#include "engine/core/Component.h"
#include "engine/ui/RenderServer.h"

namespace vz {

class Camera;
class UiDrawContext;

class Graphic : public Component, public Colored {
    VZ_COMPONENT(Graphic)
  public:
    bool raycastTarget = true;

    Color color() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // Called by the UI renderer for each active, enabled graphic under a canvas, in drawing order.
    virtual void Draw(UiDrawContext& context) = 0;
    // The pictures Draw would ask the server for, placed as `context` says, whether or not
    // the graphic shows now: how a scene's pictures are known before it is first entered.
    virtual void Foresee(const UiDrawContext& context, std::vector<PictureRequest>& out) const {}
    // Whether a screen point (pixels, origin bottom left) falls on it: its rect by default.
    virtual bool HitTest(glm::vec2 screen, const Camera& camera) const;

    // A tint that a control's state lays over the colour (a pressed button's darker shade).
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }

  protected:
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
};

}  // namespace vz
