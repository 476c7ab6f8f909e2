// RawImage.
#include "engine/ui/RawImage.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRenderer.h"

namespace vz {

// Stretches one texture over the object's rect: Foresee names the picture file in advance and Draw
// queues the quad, both turning the rect into pixels through PixelSize.
VZ_REGISTER(RawImage, Graphic) {
    t.Field("texture", &RawImage::texture);
    t.Field("uvRect", &RawImage::uvRect);
}

void RawImage::Foresee(const UiDrawContext& context, std::vector<PictureRequest>& out) const {
    const RectTransform* rect = rectTransform();
    if (!rect || !texture || !texture->isPicture()) return;
    int w = 0, h = 0;
    context.PixelSize(rect->rect().size, w, h);
    out.push_back({texture->file(), w, h});
}

void RawImage::Draw(UiDrawContext& context) {
    const RectTransform* rect = rectTransform();
    if (!rect) return;
    const LocalRect r = rect->rect();
    TextureId id = 0;
    if (texture) {
        int w = 0, h = 0;
        context.PixelSize(r.size, w, h);
        id = texture->Realise(context.server(), w, h);
        // Id 0 would paint a plain quad, so a texture that yields no id draws nothing; a null
        // texture does go on with 0 and fills the rect with the colour.
        if (!id) return;
    }
    // From corner and size to two corners: {0.25, 0, 0.5, 1} becomes (0.25, 0, 0.75, 1).
    const glm::vec4 uv(uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w);
    context.AddRect(id, r.min, r.max(), uv, color_);
}

}  // namespace vz
