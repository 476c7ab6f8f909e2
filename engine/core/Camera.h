// The main camera and the screen: the game is portrait, its canvas 1024 reference units high
// and as wide as the screen's aspect allows, fitted to the screen height. A window narrower
// than 9:16 would cut into the middle 576 units every scene keeps its play in, so there the
// canvas is fitted to the width instead and grows taller. The orthographic camera shows the
// canvas's height, so 100 canvas units make one world unit at every window shape.
// Screen points are in pixels with the origin at the bottom left, y up.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vz {

class RectTransform;

struct Screen {
    int width = 540;
    int height = 960;
    float dpi = 160;
    float aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
};

class Camera {
  public:
    static constexpr float kReferenceHeight = 1024.0f;  // canvas units
    static constexpr float kUnitsPerWorld = 100.0f;     // canvas units per world unit
    static constexpr float kPlaneDistance = 100.0f;     // canvas distance in front of the camera
    // The width in canvas units that is always in view: a 9:16 screen's width at 1024 high.
    static constexpr float kSafeWidth = 576.0f;

    glm::vec3 position{0, 0, -10};

    void SetScreen(const Screen& screen) { screen_ = screen; }
    const Screen& screen() const { return screen_; }

    // Screen pixels per canvas unit and the canvas size in canvas units: never less than
    // kSafeWidth wide nor kReferenceHeight high.
    float CanvasScale() const;
    glm::vec2 CanvasSize() const;
    // Half the visible height in world units.
    float orthographicSize() const { return CanvasSize().y / kUnitsPerWorld / 2; }

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // z of the screen point is the depth in front of the camera (100 lands on the canvas).
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // Canvas units with the origin at the canvas centre, y up (the --tap coordinates).
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
    // The point under a screen point in a rect's local units; false when the rect is edge-on.
    [[nodiscard]] bool ScreenToRectLocal(const RectTransform& rect, glm::vec2 screen,
                                         glm::vec2& local) const;

  private:
    Screen screen_;
};

}  // namespace vz
