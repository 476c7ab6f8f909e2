// Sprites: what an Image shows. A sprite is a texture (usually a picture file under content/)
// with its native size in canvas units, loaded by path as the resource kind "sprite"
// ("GameImages/Buttons/Next" finds Next.svg or Next.png). Its size comes from the file's header,
// so loading needs no renderer; the picture is rasterised when first drawn, at the drawn size.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/ui/Texture2D.h"

namespace vz {

class Sprite {
  public:
    // A sprite over a whole texture (a screenshot, say), its native size that of the texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture,
                                               glm::vec2 pivot = {0.5f, 0.5f});

    std::shared_ptr<Texture2D> texture;
    glm::vec2 size{0};  // native size in canvas units (an SVG's width and height, a PNG's pixels)
    glm::vec2 pivot{0.5f};
    std::string path;  // the resource path it was loaded by, or ""

    // The file shown, or "" for sprites over pixel textures.
    const std::string& file() const;
};

}  // namespace vz
