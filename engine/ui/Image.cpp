// Image.
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRenderer.h"

namespace vz {

// Turns a sprite into one textured rect. ShownRect fits the picture into the rect transform, then
// Draw cuts it to the fill amount, gets a texture id for the pixel size needed and adds the rect.
// Foresee takes the same ShownRect and PixelSize steps, so a change to the sizing in one must be
// made in the other.
VZ_REGISTER(Image, Graphic) {
    t.Field("sprite", &Image::sprite);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("type", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillAmount", &Image::fillAmount);
    t.Operation("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetNativeSize() {
    if (RectTransform* rect = rectTransform(); rect && sprite) rect->SetSize(sprite->size);
}

void Image::ShownRect(const RectTransform& rect, glm::vec2& min, glm::vec2& max) const {
    const LocalRect r = rect.rect();
    min = r.min;
    max = r.max();
    const Sprite* shown = activeSprite().get();
    // Both divisions below need non-zero heights and the second a non-zero aspect; a rect or
    // sprite without them keeps the whole rect.
    if (shown && preserveAspect && shown->size.x > 0 && shown->size.y > 0 && r.size.x != 0 &&
        r.size.y != 0) {
        // Fit inside the rect, the spare room shared as the pivot says.
        const float spriteAspect = shown->size.x / shown->size.y;
        const float rectAspect = r.size.x / r.size.y;
        const glm::vec2 pivot = rect.pivot();
        if (rectAspect > spriteAspect) {
            // Height is the limit here: a square sprite in a 200 by 100 rect gets w = 100, and a
            // pivot.x of 0.5 moves min.x right by 50.
            const float w = r.size.y * spriteAspect;
            min.x += (r.size.x - w) * pivot.x;
            max.x = min.x + w;
        } else {
            const float h = r.size.x / spriteAspect;
            min.y += (r.size.y - h) * pivot.y;
            max.y = min.y + h;
        }
    }
}

void Image::Foresee(const UiDrawContext& context, std::vector<PictureRequest>& out) const {
    const RectTransform* rect = rectTransform();
    const Sprite* shown = activeSprite().get();
    if (!rect || !shown || !shown->texture || !shown->texture->isPicture()) return;
    glm::vec2 min, max;
    ShownRect(*rect, min, max);
    int w = 0, h = 0;
    context.PixelSize(max - min, w, h);
    out.push_back({shown->texture->file(), w, h});
}

void Image::Draw(UiDrawContext& context) {
    const RectTransform* rect = rectTransform();
    if (!rect) return;
    glm::vec2 min, max;
    ShownRect(*rect, min, max);
    const Sprite* shown = activeSprite().get();
    // Taken before the fill cuts the rect, so the texture is requested at the whole picture's size
    // and that request stays the same while a progress bar moves.
    const glm::vec2 full = max - min;
    glm::vec4 uv(0, 0, 1, 1);  // left, top, right, bottom
    if (type == ImageType::Filled) {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 0) {
                max.x = min.x + full.x * amount;
                uv.z = amount;
            } else {
                min.x = max.x - full.x * amount;
                uv.x = 1 - amount;
            }
        } else if (fillOrigin == 0) {
            max.y = min.y + full.y * amount;
            // Rect y runs up but texture v runs down, so filling from the bottom keeps the lower
            // end of v: an amount of 0.25 shows v from 0.75 to 1.
            uv.y = 1 - amount;
        } else {
            min.y = max.y - full.y * amount;
            uv.w = amount;
        }
    }
    TextureId texture = 0;
    if (shown && shown->texture) {
        int w = 0, h = 0;
        context.PixelSize(full, w, h);
        texture = shown->texture->Realise(context.server(), w, h);
        if (!texture) return;  // the picture cannot be shown; the server has said why
    }
    context.AddRect(texture, min, max, uv, color_);
}

}  // namespace vz
