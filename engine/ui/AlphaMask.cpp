// AlphaMask: a sprite's opacity from its pixels or from the render server.
#include "engine/ui/AlphaMask.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RenderServer.h"
#include "engine/ui/Sprite.h"

namespace vz {

// Builds a grid of opacities for a sprite and looks points up in it. Of copies the alpha of a
// pixel texture at full size, or asks the render server for a small grid of a picture file. Each
// failure returns a mask with zero width and height, which At answers as opaque.
AlphaMask AlphaMask::Of(const Sprite& sprite, int cells) {
    AlphaMask mask;
    const Texture2D* texture = sprite.texture.get();
    if (!texture || cells <= 0) return mask;
    if (!texture->isPicture()) {
        // A pixel texture is read whole: it is in memory already.
        const int w = texture->width(), h = texture->height();
        const bool rgba = texture->format() == PixelFormat::Rgba8;
        const size_t bytes = rgba ? 4 : 3;
        if (w <= 0 || h <= 0 || texture->pixels().size() < size_t(w) * size_t(h) * bytes)
            return mask;
        mask.width_ = w;
        mask.height_ = h;
        // Filled with 255, so a format without alpha counts as opaque throughout.
        mask.alpha_.resize(size_t(w) * size_t(h), 255);
        if (rgba) {
            for (size_t i = 0; i < mask.alpha_.size(); ++i)
                mask.alpha_[i] = texture->pixels()[i * 4 + 3];
        }
        return mask;
    }
    const float longer = std::max(sprite.size.x, sprite.size.y);
    if (longer <= 0) return mask;
    // A 200 by 50 sprite with 64 cells asks for 64 by 16; a very thin one still gets one cell.
    const int w = std::max(1, int(std::lround(sprite.size.x / longer * float(cells))));
    const int h = std::max(1, int(std::lround(sprite.size.y / longer * float(cells))));
    int readW = 0, readH = 0;
    if (!RenderServer::Current().ReadPictureAlpha(texture->file(), w, h, mask.alpha_, readW,
                                                  readH) ||
        readW <= 0 || readH <= 0 || mask.alpha_.size() < size_t(readW) * size_t(readH)) {
        mask.alpha_.clear();
        return mask;
    }
    mask.width_ = readW;
    mask.height_ = readH;
    return mask;
}

int AlphaMask::At(glm::vec2 uv) const {
    if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) return 0;
    if (!readable()) return 255;
    // At u = 1 the product equals the width, one past the last column, so it is held to width - 1.
    const int x = std::min(width_ - 1, int(uv.x * float(width_)));
    const int y = std::min(height_ - 1, int(uv.y * float(height_)));
    return alpha_[size_t(y) * size_t(width_) + size_t(x)];
}

}  // namespace vz
