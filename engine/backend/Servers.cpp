// Drawing, sound and clipboard seams over the SDL layer.
#include "engine/backend/Servers.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"

namespace vz::backend {

SdlRenderServer::~SdlRenderServer() {
    EndOfFrame();
    for (auto& [file, p] : pictures_) {
        for (const Raster& r : p.sizes) device_.DestroyTexture(r.texture);
    }
}

void SdlRenderServer::EndOfFrame() {
    for (vz::TextureId t : retired_) device_.DestroyTexture(t);
    retired_.clear();
}

vz::TextureId SdlRenderServer::LoadPicture(const std::string& file, int pixelWidth,
                                           int pixelHeight) {
    Picture& p = pictures_[file];
    if (p.failed) return 0;
    const int wanted = std::max(pixelWidth, 1);
    ++uses_;
    // A raster between the wanted width and twice it looks right under the GPU's filtering.
    for (Raster& r : p.sizes) {
        if (r.width >= wanted && r.width <= wanted * 2) {
            r.lastUse = uses_;
            return r.texture;
        }
    }
    std::string error;
    auto image = images_.LoadSized(file, wanted, std::max(pixelHeight, 1), &error);
    if (!image) {
        vz::Log::Error(error.empty() ? "cannot load picture " + file : error);
        p.failed = true;
        return 0;
    }
    // A raster file comes at its own size whatever is asked: then one texture serves all.
    for (Raster& r : p.sizes) {
        if (r.width == image->width) {
            r.lastUse = uses_;
            return r.texture;
        }
    }
    const vz::TextureId texture =
        device_.CreateTexture(image->width, image->height, image->rgba.data());
    if (!texture) return p.sizes.empty() ? 0 : p.sizes.front().texture;
    if (p.sizes.size() >= kSizesPerPicture) {
        auto oldest = std::min_element(
            p.sizes.begin(), p.sizes.end(),
            [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
        retired_.push_back(oldest->texture);
        p.sizes.erase(oldest);
    }
    p.sizes.push_back({texture, image->width, uses_});
    return texture;
}

namespace {
const std::uint8_t* AsRgba(vz::PixelFormat format, const std::uint8_t* pixels, int count,
                           std::vector<std::uint8_t>& scratch) {
    if (format == vz::PixelFormat::Rgba8 || !pixels) return pixels;
    scratch.resize(size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        scratch[i * 4 + 0] = pixels[i * 3 + 0];
        scratch[i * 4 + 1] = pixels[i * 3 + 1];
        scratch[i * 4 + 2] = pixels[i * 3 + 2];
        scratch[i * 4 + 3] = 255;
    }
    return scratch.data();
}
}  // namespace

vz::TextureId SdlRenderServer::CreateTexture(int width, int height, vz::PixelFormat format,
                                             const std::uint8_t* pixels) {
    return device_.CreateTexture(width, height, AsRgba(format, pixels, width * height, scratch_));
}

bool SdlRenderServer::UpdateTexture(vz::TextureId texture, vz::PixelFormat format,
                                    const std::uint8_t* pixels) {
    const Size s = device_.TextureSize(texture);
    return device_.UpdateTexture(texture, AsRgba(format, pixels, s.width * s.height, scratch_));
}

void SdlRenderServer::TextureSize(vz::TextureId texture, int& width, int& height) const {
    const Size s = device_.TextureSize(texture);
    width = s.width;
    height = s.height;
}

vz::RenderedText SdlRenderServer::RenderText(const std::string& utf8, float fontPixelSize,
                                             bool bold, int wrapWidthPx, vz::TextAlign align) {
    TextStyle style;
    style.pixelSize = fontPixelSize;
    style.color = Color::White();
    style.bold = bold;
    style.wrapWidth = wrapWidthPx;
    style.align = align == vz::TextAlign::Left    ? TextAlign::Left
                  : align == vz::TextAlign::Right ? TextAlign::Right
                                                  : TextAlign::Center;
    Image image;
    if (!fonts_.Render(utf8, style, image)) return {};
    vz::RenderedText out;
    out.texture = device_.CreateTexture(image.width, image.height, image.rgba.data());
    out.width = image.width;
    out.height = image.height;
    return out;
}

void SdlRenderServer::DrawTriangles(vz::TextureId texture, const vz::UiVertex* v, int nv,
                                    const int* idx, int ni) {
    device_.DrawTriangles(texture, v, nv, idx, ni);
}

bool SdlRenderServer::ReadFrameRgb(std::vector<std::uint8_t>& out, int& width, int& height) {
    return device_.ReadPixelsRgb(out, width, height);
}

vz::ClipId SdlAudioServer::LoadClip(const std::string& file) {
    if (auto it = clips_.find(file); it != clips_.end()) return it->second;
    std::string error;
    const vz::ClipId clip = mixer_.LoadClip(file, &error);
    if (!clip) vz::Log::Error(error.empty() ? "cannot load sound " + file : error);
    clips_[file] = clip;
    return clip;
}

}  // namespace vz::backend
