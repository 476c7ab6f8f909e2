// Texture2D: picture sizes read from file headers (no decoding, so loading works headless),
// server textures made on first draw, and the "texture" resource loader.
#include "engine/ui/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/PictureHeader.h"

namespace vz {
namespace {

// Holds a texture as either a picture file's path or pixels in memory, and turns it into a server
// id on demand. The loader finds a file, takes its size from the header and wraps the path;
// FromPixels and CaptureScreen build the in-memory kind. No server texture is made before Realise,
// which remembers the id with the server generation it came from. SetPixels only marks the pixels
// as changed, and the next Realise uploads them.
const bool kTextureRegistered = [] {
    Resources::RegisterLoader<Texture2D>(
        "texture", [](const ResourceRequest& request, std::string& error) {
            const std::string file = Resources::FindFile(request.base, {".png", ".svg"});
            // Finding no file leaves `error` untouched, unlike an unreadable header, which fills
            // it.
            if (file.empty()) return std::shared_ptr<Texture2D>();
            float w = 0, h = 0;
            if (!Texture2D::ReadPictureSize(file, w, h, error)) return std::shared_ptr<Texture2D>();
            auto texture = Texture2D::FromFile(file, int(std::lround(w)), int(std::lround(h)));
            texture->path = request.path;
            return texture;
        });
    return true;
}();

}  // namespace

bool Texture2D::ReadPictureSize(const std::string& file, float& width, float& height,
                                std::string& error) {
    PictureHeader header;
    std::string why;
    if (!ReadPictureHeaderOf(file, header, why)) {
        error = file + ": " + why;
        return false;
    }
    width = header.width;
    height = header.height;
    return true;
}

std::shared_ptr<Texture2D> Texture2D::FromFile(std::string file, int width, int height) {
    std::shared_ptr<Texture2D> t(new Texture2D());
    t->file_ = std::move(file);
    // A side that was rounded to 0, such as 0.4, becomes 1.
    t->width_ = std::max(width, 1);
    t->height_ = std::max(height, 1);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, PixelFormat format,
                                                 std::vector<std::uint8_t> pixels) {
    // Rows are tightly packed: 4 x 2 pixels take 24 bytes as RGB, 32 otherwise. Negative sides
    // count as 0 here, as size_t would turn them into huge numbers.
    const size_t want = size_t(std::max(width, 0)) * size_t(std::max(height, 0)) *
                        (format == PixelFormat::Rgb8 ? 3 : 4);
    if (width <= 0 || height <= 0 || pixels.size() != want) {
        Log::Error(Cat("texture of ", width, "x", height, " given ", pixels.size(),
                       " bytes of pixels, not ", want));
        return nullptr;
    }
    std::shared_ptr<Texture2D> t(new Texture2D());
    t->width_ = width;
    t->height_ = height;
    t->format_ = format;
    t->pixels_ = std::move(pixels);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::CaptureScreen() {
    if (!RenderServer::Installed()) {
        Log::Error("screen capture: nothing draws in this run");
        return nullptr;
    }
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    if (!RenderServer::Current().ReadFrameRgb(rgb, w, h)) {
        Log::Error("screen capture: the frame could not be read");
        return nullptr;
    }
    return FromPixels(w, h, PixelFormat::Rgb8, std::move(rgb));
}

// Only ids from CreateTexture are destroyed here; those of pictures came from LoadPicture and are
// left to the server.
Texture2D::~Texture2D() {
    // An id from an earlier server means nothing to the current one.
    if (id_ && !isPicture() && serial_ == RenderServer::Generation())
        RenderServer::Current().DestroyTexture(id_);
}

void Texture2D::SetPixels(std::vector<std::uint8_t> pixels) {
    if (isPicture() || pixels.size() != pixels_.size()) {
        Log::Error(Cat("texture pixels of ", pixels.size(), " bytes do not fit a ", width_, "x",
                       height_, " texture"));
        return;
    }
    pixels_ = std::move(pixels);
    dirty_ = true;
}

TextureId Texture2D::Realise(RenderServer& server, int pixelWidth, int pixelHeight) {
    const std::uint64_t serial = RenderServer::Generation();
    if (isPicture()) {
        const std::uint64_t epoch = server.PictureEpoch();
        // A picture's id holds for one server generation, picture epoch and asked size; a change
        // in any of them loads it anew.
        if (id_ && serial_ == serial && epoch_ == epoch && askedWidth_ == pixelWidth &&
            askedHeight_ == pixelHeight) {
            return id_;
        }
        id_ = server.LoadPicture(file_, std::max(pixelWidth, 1), std::max(pixelHeight, 1));
        serial_ = serial;
        epoch_ = epoch;
        // The sizes are kept as asked, not as clamped: a request for 0 loads at 1 but is
        // remembered as 0, so the same request matches next time.
        askedWidth_ = pixelWidth;
        askedHeight_ = pixelHeight;
        return id_;
    }
    // A new server has no copy, so the whole texture is made from the kept pixels, which also
    // covers a pending SetPixels.
    if (!id_ || serial_ != serial) {
        id_ = server.CreateTexture(width_, height_, format_, pixels_.data());
        serial_ = serial;
        dirty_ = false;
    } else if (dirty_) {
        server.UpdateTexture(id_, format_, pixels_.data());
        dirty_ = false;
    }
    return id_;
}

}  // namespace vz
