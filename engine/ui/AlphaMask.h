// Where a picture is really there, for asking whether a point of an image falls on the picture
// or on its clear border: the sprite's opacity on a coarse grid, read once (from the pixels of a
// pixel texture, or rasterised by the render server for a picture file). Reading is slow, asking
// is cheap: hold a mask for as long as the picture shows.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace vz {

class Sprite;

class AlphaMask {
  public:
    AlphaMask() = default;
    // The sprite's opacity at about `cells` across its longer side. Unreadable (empty) when
    // the render server reads no pictures or the picture cannot be read.
    static AlphaMask Of(const Sprite& sprite, int cells = 64);

    bool readable() const { return width_ > 0 && height_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The opacity (0 to 255) where a point falls on the picture, u across from the left and v
    // down from the top, both 0 to 1; 0 outside. Unreadable masks answer 255 inside.
    int At(glm::vec2 uv) const;

  private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> alpha_;
};

}  // namespace vz
