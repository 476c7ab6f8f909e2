// The off-screen canvas: pictures mapped by their corners, sampled bilinearly, blended over.
#include "engine/platform/OffscreenCanvas.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace vz {

// Sizes below 1 become 1, so the buffer holds at least one pixel. Three bytes per pixel with no
// row padding: pixel (x, y) starts at (y * width_ + x) * 3, which DrawPixels relies on.
OffscreenCanvas::OffscreenCanvas(int width, int height, std::uint8_t r, std::uint8_t g,
                                 std::uint8_t b)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    rgb_.resize(size_t(width_) * size_t(height_) * 3);
    for (size_t i = 0; i < rgb_.size(); i += 3) {
        rgb_[i] = r;
        rgb_[i + 1] = g;
        rgb_[i + 2] = b;
    }
}

bool OffscreenCanvas::Draw(const CanvasLayer& layer, std::string* error) {
    // Edge lengths, not the bounding box, so a turned picture is decoded at its own size.
    const float w = glm::length(layer.topRight - layer.topLeft);
    const float h = glm::length(layer.bottomLeft - layer.topLeft);
    // Written negated so that a NaN length also ends here; nothing is decoded and this counts as
    // success.
    if (!(w >= 1 && h >= 1)) return true;  // too small to show
    // Never decoded past the canvas: a piece pulled huge still costs no more than the card.
    const int pw = int(std::ceil(std::min(w, float(4 * width_))));
    // The cap is four canvas heights: on a canvas 200 high, an edge of 3000 is decoded at 800 and
    // DrawPixels stretches it, as it maps by corners and not by decoded size.
    const int ph = int(std::ceil(std::min(h, float(4 * height_))));
    RgbaPixels picture;
    if (!PicturePixels::Current().Decode(layer.file, pw, ph, picture, error)) return false;
    DrawPixels(picture, layer);
    return true;
}

namespace {

// The picture's straight-alpha colour at (u, v) in its pixels, bilinear, clamped to its edge.
void SampleBilinear(const RgbaPixels& p, float u, float v, float out[4]) {
    // Texel centres lie at halves: u = 1.5 becomes 1.0, exactly texel 1, while u = 0.2 clamps to 0
    // and repeats the edge.
    u = std::clamp(u - 0.5f, 0.0f, float(p.width - 1));
    v = std::clamp(v - 0.5f, 0.0f, float(p.height - 1));
    const int x0 = int(u), y0 = int(v);
    const int x1 = std::min(x0 + 1, p.width - 1), y1 = std::min(y0 + 1, p.height - 1);
    const float fx = u - float(x0), fy = v - float(y0);
    const auto at = [&](int x, int y) {
        return &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
    };
    const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
    // Colours weighted by their alpha, so a transparent neighbour's colour does not bleed in.
    float alpha = 0;
    float sum[3] = {0, 0, 0};
    const float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    const std::uint8_t* texels[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        const float wa = weights[i] * float(texels[i][3]);
        alpha += wa;
        for (int k = 0; k < 3; ++k) sum[k] += wa * float(texels[i][k]);
    }
    for (int k = 0; k < 3; ++k) out[k] = alpha > 0 ? sum[k] / alpha : 0;
    // Colours leave in 0..255 but alpha in 0..1, as the blend in DrawPixels expects.
    out[3] = alpha / 255.0f;
}

}  // namespace

void OffscreenCanvas::DrawPixels(const RgbaPixels& picture, const CanvasLayer& layer) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() < size_t(picture.width) * size_t(picture.height) * 4)
        return;
    const glm::vec2 o = layer.topLeft;
    const glm::vec2 ex = layer.topRight - o, ey = layer.bottomLeft - o;
    // The parallelogram's signed area: negative for a mirrored picture, which still maps
    // correctly, and near zero for a collapsed one, which could not be divided by.
    const float det = ex.x * ey.y - ex.y * ey.x;
    if (std::abs(det) < 1e-4f) return;
    const glm::vec2 far = o + ex + ey;
    const float minX = std::min({o.x, o.x + ex.x, o.x + ey.x, far.x});
    const float maxX = std::max({o.x, o.x + ex.x, o.x + ey.x, far.x});
    const float minY = std::min({o.y, o.y + ex.y, o.y + ey.y, far.y});
    const float maxY = std::max({o.y, o.y + ex.y, o.y + ey.y, far.y});
    // Clipping the bounding box to the canvas keeps every index into rgb_ in range.
    const int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(width_, int(std::ceil(maxX)));
    const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(height_, int(std::ceil(maxY)));
    const float opacity = std::clamp(layer.alpha, 0.0f, 1.0f);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The pixel's centre in the picture's own 0..1 square.
            const glm::vec2 d = glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - o;
            // Solves d = s * ex + t * ey. With ex = (10, 0), ey = (0, 20) and d = (5, 5), det is
            // 200, s is 100 / 200 = 0.5 and t is 50 / 200 = 0.25.
            const float s = (d.x * ey.y - d.y * ey.x) / det;
            const float t = (ex.x * d.y - ex.y * d.x) / det;
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            float c[4];
            SampleBilinear(picture, s * float(picture.width), t * float(picture.height), c);
            const float a = c[3] * opacity;
            if (a <= 0) continue;
            std::uint8_t* px = &rgb_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
            // A channel of 100 under 200 at a = 0.25 becomes 75 + 50 = 125.
            for (int k = 0; k < 3; ++k)
                px[k] = std::uint8_t(std::lround(float(px[k]) * (1 - a) + c[k] * a));
        }
    }
}

}  // namespace vz
