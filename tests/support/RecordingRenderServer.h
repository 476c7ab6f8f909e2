// A render server that draws nothing and remembers everything: the textures asked for and each
// draw call with its vertices, so tests and headless checks can say what lands where.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/RenderServer.h"

namespace vz {

class RecordingRenderServer : public RenderServer {
  public:
    struct Texture {
        std::string kind;           // "picture", "pixels" or "text"
        std::string source;         // the picture file or the text
        int width = 0, height = 0;  // for pictures: the size asked for
        float fontPixelSize = 0;
        bool bold = false;
        int wrapWidth = 0;
        TextAlign align = TextAlign::Left;
        bool destroyed = false;
    };
    struct DrawCall {
        TextureId texture = 0;
        bool clipped = false;
        PixelRect clip;                  // when clipped: the rectangle it was drawn into
        std::vector<UiVertex> vertices;  // as indexed: three per triangle
    };

    explicit RecordingRenderServer(int width = 768, int height = 1024)
        : width_(width), height_(height) {}

    void SetOutputSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Text renders as this many pixels per character and line, times the em size.
    float textAdvance = 0.5f;

    const std::vector<DrawCall>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    const Texture* texture(TextureId id) const;
    // The picture file of a texture, or "" (untextured, text or pixels).
    std::string PictureOf(TextureId id) const;
    int LiveTextures() const;
    // Every quad drawn, as its four corners (two triangles 0-1-2 and 0-2-3 are how the UI
    // draws one).
    struct Quad {
        TextureId texture;
        UiVertex corners[4];
    };
    std::vector<Quad> Quads() const;

    int OutputWidth() const override { return width_; }
    int OutputHeight() const override { return height_; }
    TextureId LoadPicture(const std::string& file, int pixelWidth, int pixelHeight) override;
    TextureId CreateTexture(int width, int height, PixelFormat format,
                            const std::uint8_t* pixels) override;
    bool UpdateTexture(TextureId texture, PixelFormat format, const std::uint8_t* pixels) override;
    void DestroyTexture(TextureId texture) override;
    void TextureSize(TextureId texture, int& width, int& height) const override;
    RenderedText RenderText(const std::string& utf8, float fontPixelSize, bool bold,
                            int wrapWidthPx, TextAlign align) override;
    void DrawTriangles(TextureId texture, const UiVertex* v, int nv, const int* idx,
                       int ni) override;
    void SetClipRect(const PixelRect* rect) override;
    // A frame of the output size in one grey.
    bool ReadFrameRgb(std::vector<std::uint8_t>& out, int& width, int& height) override;

  private:
    TextureId Add(Texture t);
    int width_, height_;
    std::map<TextureId, Texture> textures_;
    std::map<std::tuple<std::string, int, int>, TextureId> pictures_;
    std::vector<DrawCall> calls_;
    bool clipped_ = false;
    PixelRect clip_;
    TextureId next_ = 1;
};

}  // namespace vz
