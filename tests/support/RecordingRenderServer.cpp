// RecordingRenderServer: textures are bookkeeping, draw calls are kept as given.
#include "tests/support/RecordingRenderServer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vz {

// Entries are never erased, so an id stays valid for lookups after its texture is destroyed.
TextureId RecordingRenderServer::Add(Texture t) {
    const TextureId id = next_++;
    textures_[id] = std::move(t);
    return id;
}

const RecordingRenderServer::Texture* RecordingRenderServer::texture(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

// Text and raw pixel textures give an empty string, as does an unknown id.
std::string RecordingRenderServer::PictureOf(TextureId id) const {
    const Texture* t = texture(id);
    return t && t->kind == "picture" ? t->source : std::string();
}

int RecordingRenderServer::LiveTextures() const {
    return int(std::count_if(textures_.begin(), textures_.end(),
                             [](auto& e) { return !e.second.destroyed; }));
}

std::vector<RecordingRenderServer::Quad> RecordingRenderServer::Quads() const {
    std::vector<Quad> out;
    for (const DrawCall& call : calls_) {
        // Each six vertices are read as two triangles forming one quad, with corners 0, 1, 2 and
        // 5; vertices 3 and 4 are taken to repeat shared corners. Leftovers are ignored: 14
        // vertices give two quads.
        for (size_t i = 0; i + 6 <= call.vertices.size(); i += 6) {
            const UiVertex* v = &call.vertices[i];
            out.push_back({call.texture, {v[0], v[1], v[2], v[5]}});
        }
    }
    return out;
}

TextureId RecordingRenderServer::LoadPicture(const std::string& file, int pixelWidth,
                                             int pixelHeight) {
    // The size is part of the key, so one file asked for at two sizes makes two textures, while
    // the same request again returns the first id.
    const auto key = std::make_tuple(file, pixelWidth, pixelHeight);
    if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    Texture t;
    t.kind = "picture";
    t.source = file;
    t.width = pixelWidth;
    t.height = pixelHeight;
    const TextureId id = Add(std::move(t));
    pictures_[key] = id;
    return id;
}

TextureId RecordingRenderServer::CreateTexture(int width, int height, PixelFormat,
                                               const std::uint8_t*) {
    // 0 stands for no texture. The pixels themselves are not kept, only the size.
    if (width <= 0 || height <= 0) return 0;
    Texture t;
    t.kind = "pixels";
    t.width = width;
    t.height = height;
    return Add(std::move(t));
}

bool RecordingRenderServer::UpdateTexture(TextureId texture, PixelFormat, const std::uint8_t*) {
    auto it = textures_.find(texture);
    // Nothing is stored; the result only tells whether the texture exists and has not been
    // destroyed.
    return it != textures_.end() && !it->second.destroyed;
}

void RecordingRenderServer::DestroyTexture(TextureId texture) {
    // Only flagged, so tests can still inspect it, while LiveTextures stops counting it.
    if (auto it = textures_.find(texture); it != textures_.end()) it->second.destroyed = true;
}

void RecordingRenderServer::TextureSize(TextureId texture, int& width, int& height) const {
    const Texture* t = this->texture(texture);
    width = t ? t->width : 0;
    height = t ? t->height : 0;
}

RenderedText RecordingRenderServer::RenderText(const std::string& utf8, float fontPixelSize,
                                               bool bold, int wrapWidthPx, TextAlign align) {
    if (utf8.empty()) return {};
    // A made-up but stable measure: each byte advances by textAdvance em, each line is one em.
    int lines = 1, longest = 0, current = 0;
    // For "ab\nabcd" this gives 2 lines with a longest of 4. A newline at the very end still adds
    // a line.
    for (char c : utf8) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    Texture t;
    t.kind = "text";
    t.source = utf8;
    t.fontPixelSize = fontPixelSize;
    t.bold = bold;
    t.wrapWidth = wrapWidthPx;
    t.align = align;
    // With textAdvance at 0.5 and a font size of 20, a longest line of 4 is 40 pixels wide. A wrap
    // width replaces the measured one, but the height still counts only the newlines in the text,
    // not lines that wrapping would add.
    t.width = wrapWidthPx > 0 ? wrapWidthPx : int(std::ceil(longest * textAdvance * fontPixelSize));
    t.height = int(std::ceil(lines * fontPixelSize));
    // Copied first because the braces are evaluated left to right, so `t` has been moved from by
    // the time the size is read.
    const int w = t.width, h = t.height;
    return {Add(std::move(t)), w, h};
}

// Null turns clipping off. The rect is copied, so the caller's need not outlive the call.
void RecordingRenderServer::SetClipRect(const PixelRect* rect) {
    clipped_ = rect != nullptr;
    clip_ = rect ? *rect : PixelRect{};
}

void RecordingRenderServer::DrawTriangles(TextureId texture, const UiVertex* v, int nv,
                                          const int* idx, int ni) {
    DrawCall call;
    call.texture = texture;
    // Each call keeps the clip in force when it was drawn; a later SetClipRect does not alter it.
    call.clipped = clipped_;
    call.clip = clip_;
    // Indices are expanded into a flat list, the layout Quads() steps through: four vertices with
    // indices 0, 1, 2, 0, 2, 3 become six, and places 0, 1, 2 and 5 hold the four corners. An
    // index out of range is dropped, which shifts those after it.
    if (idx) {
        call.vertices.reserve(ni);
        for (int i = 0; i < ni; ++i) {
            if (idx[i] >= 0 && idx[i] < nv) call.vertices.push_back(v[idx[i]]);
        }
    } else {
        call.vertices.assign(v, v + nv);
    }
    calls_.push_back(std::move(call));
}

bool RecordingRenderServer::ReadFrameRgb(std::vector<std::uint8_t>& out, int& width, int& height) {
    width = width_;
    height = height_;
    // A uniform grey frame of three bytes per pixel, whatever was drawn; checks on drawing have to
    // use the recorded calls.
    out.assign(size_t(width_) * height_ * 3, 128);
    return true;
}

}  // namespace vz
