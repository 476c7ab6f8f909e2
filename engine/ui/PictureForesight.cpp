// PictureForesight: a sprite and where it will stand, as the request its draw will make.
#include "engine/ui/PictureForesight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRenderer.h"

namespace vz {

void PictureForesight::Add(const Sprite* sprite, const Transform& at, glm::vec2 size, bool atTap) {
    if (!sprite || !sprite->texture || !sprite->texture->isPicture()) return;
    const UiDrawContext context = renderer_.PlacedAt(at);
    // Shrunk to nothing (waiting to pop in): the size it will grow to is not known here.
    if (context.pixelsPerUnit().x <= 0 || context.pixelsPerUnit().y <= 0) return;
    int w = 0, h = 0;
    context.PixelSize(size, w, h);
    out_.push_back({sprite->file(), w, h, !atTap, atTap});
}

void PictureForesight::Add(const Sprite* sprite, const Image& image) {
    if (!sprite) return;
    replaced_.insert(&image);
    const RectTransform* rect = image.rectTransform();
    if (!rect) return;
    glm::vec2 size = rect->rect().size;
    const glm::vec2 own = sprite->size;
    if (image.preserveAspect && own.x > 0 && own.y > 0 && size.x != 0 && size.y != 0)
        size = own * std::min(std::abs(size.x) / own.x, std::abs(size.y) / own.y);
    Add(sprite, *rect, size);
}

}  // namespace vz
