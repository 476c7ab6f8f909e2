// Sprite and its resource loader.
#include "engine/ui/Sprite.h"

#include <cmath>

#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace vz {
namespace {
// Setting this constant runs the lambda during static initialisation, which is what registers the
// loader. A file that is not found returns null with `error` untouched here, while one whose size
// cannot be read leaves the reason in it.
const bool kSpriteRegistered = [] {
    Resources::RegisterLoader<Sprite>(
        "sprite", [](const ResourceRequest& request, std::string& error) {
            const std::string file = Resources::FindFile(request.base, {".svg", ".png"});
            if (file.empty()) return std::shared_ptr<Sprite>();
            float w = 0, h = 0;
            if (!Texture2D::ReadPictureSize(file, w, h, error)) return std::shared_ptr<Sprite>();
            auto sprite = std::make_shared<Sprite>();
            // The texture takes whole pixels but the sprite keeps the exact size: an SVG 10.5 wide
            // gets a texture 11 wide and a `size.x` of 10.5.
            sprite->texture = Texture2D::FromFile(file, int(std::lround(w)), int(std::lround(h)));
            sprite->size = {w, h};
            sprite->path = request.path;
            sprite->texture->path = sprite->path;
            return sprite;
        });
    return true;
}();
}  // namespace

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, glm::vec2 pivot) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {float(texture->width()), float(texture->height())};
    sprite->pivot = pivot;
    sprite->path = texture->path;
    // Moved last, because the lines above still read the texture.
    sprite->texture = std::move(texture);
    return sprite;
}

const std::string& Sprite::file() const {
    // Static, since the function returns a reference that must outlive the call.
    static const std::string none;
    return texture ? texture->file() : none;
}

}  // namespace vz
