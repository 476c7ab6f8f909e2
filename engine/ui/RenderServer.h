// The one seam between the UI and whatever draws it: textures from picture files, pixels and
// text, and textured triangles in output pixels. The desktop backend implements it over SDL;
// the tests have one that records instead of drawing (tests/support/RecordingRenderServer.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Seam.h"

namespace vz {

// A texture held by the server; 0 means none (draw untextured, in the vertex colour).
using TextureId = std::uint32_t;

// One corner of a triangle in output pixels, origin at the top left, y down. The colour
// multiplies the texture (straight alpha); u, v run 0..1 across the texture, v = 0 at its top row.
struct UiVertex {
    float x = 0, y = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// Pixel rows top-down, tightly packed.
enum class PixelFormat { Rgba8, Rgb8 };

enum class TextAlign { Left, Center, Right };

// A rectangle of output pixels, origin at the top left, y down.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// A picture file and the size in pixels it is to be drawn at; `shown`: from the scene's start,
// not only once something opens it (a dialog, a panel); `atTap`: only once the player asks for
// it (a bar of thumbnails a tap opens), so read when it comes however small (a small picture
// shown later is otherwise held ahead, since a timer may bring it in a frame of play).
struct PictureRequest {
    std::string file;
    int width = 0, height = 0;
    bool shown = true;
    bool atTap = false;
};

// How far ahead a scene's pictures are made ready: uploaded, so that its first frame only draws,
// or only rasterised into the disk cache, holding no memory until its first frame reads them.
enum class PictureReadiness { Uploaded, OnDisk };

struct RenderedText {
    TextureId texture = 0;  // 0: nothing to show (empty text, or no usable font)
    int width = 0, height = 0;
};

// The process-wide server is a Seam: Current() always answers; Installed() is false while
// nothing draws (plain tests, the validator), when the fallback draws nothing. Installing another
// server (or none) invalidates every texture id handed out before: see Generation().
class RenderServer : public Seam<RenderServer> {
  public:
    virtual ~RenderServer() = default;

    // Draws nothing, makes no textures and reads no frame.
    static RenderServer& Fallback();

    // The size drawn on, in pixels.
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;

    // A picture file (.svg or .png, full path) for showing at about pixelWidth x pixelHeight.
    // The server rasterises SVG no smaller than asked (sizes may be rounded up to buckets) and
    // keeps the texture: the caller never destroys it. 0 when the file cannot be read (the
    // server logs that once per file). Callers keep an id and ask again only when the size they
    // want changes, so a server that frees or replaces a picture texture must change
    // PictureEpoch(), and must keep the old texture alive until the frame ends: triangles
    // queued earlier in the frame may still use it.
    virtual TextureId LoadPicture(const std::string& file, int pixelWidth, int pixelHeight) = 0;
    virtual std::uint64_t PictureEpoch() const { return 0; }
    // A hint that the named scene comes next (asked during a pause, such as the loading
    // scene's): a server may start preparing the pictures that scene showed before, and those
    // its scene file is seen to show (`foreseen`, at the sizes they will be drawn), which are
    // all it has to go on before the scene's first visit ever. Pictures the scene shows only
    // later (hidden ones) need only be ready on disk.
    virtual void PrepareScene(const std::string& scene, const std::vector<PictureRequest>& foreseen,
                              PictureReadiness readiness) {}

    // Textures from pixels (a screenshot, a generated picture), owned by the caller.
    virtual TextureId CreateTexture(int width, int height, PixelFormat format,
                                    const std::uint8_t* pixels) = 0;
    // Replaces every pixel; the size and format are those the texture was created with.
    virtual bool UpdateTexture(TextureId texture, PixelFormat format,
                               const std::uint8_t* pixels) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    // Zero for an unknown id.
    virtual void TextureSize(TextureId texture, int& width, int& height) const = 0;

    // UTF-8 text in white (tinted by the vertex colour when drawn), the em size in pixels. With
    // wrapWidthPx > 0 words wrap at that width and the texture is that wide; '\n' breaks lines.
    // The caller owns the texture and destroys it.
    virtual RenderedText RenderText(const std::string& utf8, float fontPixelSize, bool bold,
                                    int wrapWidthPx, TextAlign align) = 0;

    // Queues triangles: ni indices into v, three per triangle (idx null: v is a triangle list).
    // Calls are painted in order.
    virtual void DrawTriangles(TextureId texture, const UiVertex* v, int nv, const int* idx,
                               int ni) = 0;

    // Triangles queued after this call paint only inside `rect` (null: the whole output), until
    // the next call. A frame starts unclipped.
    virtual void SetClipRect(const PixelRect* rect) = 0;

    // The frame drawn so far as 24-bit RGB, rows top-down. False when it cannot be read.
    [[nodiscard]] virtual bool ReadFrameRgb(std::vector<std::uint8_t>& out, int& width,
                                            int& height) = 0;

    // Where a picture file is really there: its opacity, one byte a pixel, rows top-down, at
    // about pixelWidth x pixelHeight (a picture file at its own size). Slow (a rasterising on
    // the calling thread): for a few pictures at a time, not for every frame. False when this
    // server reads no pictures, or the file cannot be read.
    [[nodiscard]] virtual bool ReadPictureAlpha(const std::string& file, int pixelWidth,
                                                int pixelHeight, std::vector<std::uint8_t>& alpha,
                                                int& width, int& height) {
        return false;
    }
};

}  // namespace vz
