// Textures: a picture file (rasterised by the render server at the size it is drawn at) or
// pixels held in memory (a screenshot, a generated picture). Loaded by path as the resource
// kind "texture" ("GameImages/Making Scene/Particles/Sparkles/2" finds its .png or .svg).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/PictureHeader.h"
#include "engine/ui/RenderServer.h"

namespace vz {

class Texture2D {
  public:
    // A picture file with its own size (in pixels, for an SVG its width and height).
    static std::shared_ptr<Texture2D> FromFile(std::string file, int width, int height);
    // Pixels, rows top-down (RGBA or RGB).
    static std::shared_ptr<Texture2D> FromPixels(int width, int height, PixelFormat format,
                                                 std::vector<std::uint8_t> pixels);
    // The frame drawn so far as a 24-bit RGB texture of the output size; null (logged) when
    // nothing draws or the frame cannot be read. Call at the end of a frame.
    static std::shared_ptr<Texture2D> CaptureScreen();

    // The own size of a picture file without decoding it, from its header (PictureHeader.h).
    // False with `error` naming the file and saying why, also for a side longer than
    // kMaxPictureSide (surely a broken file, and no screen would show it whole).
    [[nodiscard]] static bool ReadPictureSize(const std::string& file, float& width, float& height,
                                              std::string& error);
    static constexpr float kMaxPictureSide = vz::kMaxPictureSide;

    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& file() const { return file_; }  // empty for pixel textures
    bool isPicture() const { return !file_.empty(); }
    PixelFormat format() const { return format_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Replaces the pixels (same size and format); the server copy follows on the next draw.
    void SetPixels(std::vector<std::uint8_t> pixels);

    // The server texture for drawing at pixelWidth x pixelHeight on screen (pictures are
    // rasterised no larger than that; pixel textures come at their own size). 0 when it cannot
    // be made.
    TextureId Realise(RenderServer& server, int pixelWidth, int pixelHeight);

    // The resource path it was loaded by, if any (for messages and traces).
    std::string path;

  private:
    Texture2D() = default;
    std::string file_;
    int width_ = 0, height_ = 0;
    PixelFormat format_ = PixelFormat::Rgba8;
    std::vector<std::uint8_t> pixels_;

    // The server texture last handed out, and what it was for.
    TextureId id_ = 0;
    std::uint64_t serial_ = 0, epoch_ = 0;
    int askedWidth_ = -1, askedHeight_ = -1;
    bool dirty_ = false;
};

}  // namespace vz
