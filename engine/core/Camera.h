// The main camera and the screen: the game is portrait, its canvas 1024 reference units high
// and as wide as the screen's aspect allows, fitted to the screen height. The orthographic
// camera shows 10.24 world units of height, so 100 canvas units make one world unit.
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

    glm::vec3 position{0, 0, -10};
    float orthographicSize = kReferenceHeight / kUnitsPerWorld / 2;  // half the visible height

    void SetScreen(const Screen& screen) { screen_ = screen; }
    const Screen& screen() const { return screen_; }

    // Canvas units per screen pixel and the canvas size in canvas units.
    float CanvasScale() const { return float(screen_.height) / kReferenceHeight; }
    glm::vec2 CanvasSize() const { return {kReferenceHeight * screen_.aspect(), kReferenceHeight}; }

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
