// Text: rendering through the server at the on-screen size, and placing the result in the rect.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentLimits.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRenderer.h"

namespace vz {

// Draws a string as one textured quad. Draw derives a pixel size, a wrap width and a line
// alignment, and reuses the held texture until one of these, the string, the weight or the server
// generation changes. Release drops that texture before a new rendering and when the component is
// destroyed.
VZ_REGISTER(Text, Graphic) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize, 1, ContentLimits::kFontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("bold", &Text::bold);
    t.Field("wrap", &Text::wrap);
}

void Text::Release() {
    // After a change of server the id is only forgotten, as it belongs to the generation that made
    // it.
    if (texture_ && serial_ == RenderServer::Generation())
        RenderServer::Current().DestroyTexture(texture_);
    texture_ = 0;
    width_ = height_ = 0;
}

void Text::OnDestroy() {
    Release();
}

void Text::Draw(UiDrawContext& context) {
    const RectTransform* rect = rectTransform();
    if (!rect || text.empty() || fontSize <= 0) return;
    const glm::vec2 ppu = context.pixelsPerUnit();
    if (ppu.x <= 0 || ppu.y <= 0) return;
    // Render at a slightly rounded-up pixel size, so a text that scales is not rendered anew
    // every frame; the quad shrinks it back to the exact size.
    const float wanted = fontSize * ppu.y;
    // For a wanted size of 50, step is 4 and rendered is 52, so sizes from just above 48 up to 52
    // share one rendering. The 1e-3 keeps rounding noise from pushing an exact multiple up a step.
    const float step = std::max(1.0f, std::floor(wanted / 12.0f));
    const float rendered = std::max(1.0f, std::ceil(wanted / step - 1e-3f) * step);
    const float shrink = wanted / rendered;
    const LocalRect r = rect->rect();
    // Lines break at the rendered size, so the width grows by the same ratio. 0 stands for no
    // wrapping, hence the floor of 1.
    const int wrapPx =
        wrap && r.size.x > 0 ? std::max(1, int(std::lround(r.size.x * ppu.x / shrink))) : 0;
    const float column = AnchorColumn(alignment), row = AnchorRow(alignment);
    const TextAlign align = column == 0   ? TextAlign::Left
                            : column == 1 ? TextAlign::Right
                                          : TextAlign::Center;
    RenderServer& server = context.server();
    if (!texture_ || serial_ != RenderServer::Generation() || renderedText_ != text ||
        renderedSize_ != rendered || renderedBold_ != bold || renderedWrap_ != wrapPx ||
        renderedAlign_ != align) {
        Release();
        const RenderedText result = server.RenderText(text, rendered, bold, wrapPx, align);
        texture_ = result.texture;
        width_ = result.width;
        height_ = result.height;
        serial_ = RenderServer::Generation();
        renderedText_ = text;
        renderedSize_ = rendered;
        renderedBold_ = bold;
        renderedWrap_ = wrapPx;
        renderedAlign_ = align;
    }
    if (!texture_) return;
    const glm::vec2 size(width_ * shrink / ppu.x, height_ * shrink / ppu.y);
    drawnSize_ = size;
    // A text wider than its rect makes the difference negative: 140 units centred in 100 start 20
    // left of it.
    const float left = r.min.x + (r.size.x - size.x) * column;
    const float top = r.max().y - (r.size.y - size.y) * row;
    context.AddRect(texture_, {left, top - size.y}, {left + size.x, top}, {0, 0, 1, 1}, color_);
}

}  // namespace vz
