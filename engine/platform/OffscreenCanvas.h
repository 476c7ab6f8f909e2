// Drawing pictures into pixels in memory instead of on the screen: the album keeps a picture of
// a decorated candy alone, at one size, whatever the window, and without a frame of play shown
// differently. Pictures are placed by where their corners go, so rotated and flipped pieces
// come out as they were shown.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/platform/PicturePixels.h"

namespace vz {

// One picture to draw: its file and where its top-left, top-right and bottom-left corners go
// in the canvas's pixels (y down); the fourth follows, as a picture is drawn as a
// parallelogram.
struct CanvasLayer {
    std::string file;
    glm::vec2 topLeft{0}, topRight{0}, bottomLeft{0};
    float alpha = 1;
};

class OffscreenCanvas {
  public:
    // A canvas painted in one opaque colour.
    OffscreenCanvas(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);

    // Draws the layer over what is there, blended by its alpha (bilinear sampling, so a picture
    // drawn smaller or turned stays smooth). The picture is decoded through PicturePixels at the
    // size it covers. False, with *error, when it cannot be decoded; the canvas is then as it was.
    [[nodiscard]] bool Draw(const CanvasLayer& layer, std::string* error);
    // Draws pixels already decoded, as Draw does.
    void DrawPixels(const RgbaPixels& picture, const CanvasLayer& layer);

    int width() const { return width_; }
    int height() const { return height_; }
    // 24-bit RGB, rows top-down.
    const std::vector<std::uint8_t>& rgb() const { return rgb_; }

  private:
    int width_, height_;
    std::vector<std::uint8_t> rgb_;
};

}  // namespace vz
