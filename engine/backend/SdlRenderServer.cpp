// The render server: the picture textures it holds, how they are made and let go, and the
// drawing calls passed on to the device.
#include "engine/backend/SdlRenderServer.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace vz::backend {

namespace {
// A size of a picture not drawn for this long, while a larger one was, is not coming back soon.
constexpr std::uint64_t kOutgrownFrames = 60;
// Time each frame may spend uploading prepared pictures.
constexpr auto kUploadBudget = std::chrono::milliseconds(3);

// Whether a picture is of one colour throughout, so that a few pixels of it stretched draw the
// same; fed its rows top first, a band at a time. Its last row and column may be only partly
// covered, where a side of the raster was rounded up from a fraction of a pixel (a full-window
// cover rasterised a little smaller than its own size): the same colour, fainter. Drawn
// stretched from a few pixels the picture then covers its rect wholly, as it means to.
class FlatCheck {
  public:
    FlatCheck(int width, int height) : w_(size_t(width)), h_(size_t(height)) {}

    void Rows(const std::uint8_t* rgba, int y, int count) {
        if (y == 0 && count > 0) std::memcpy(first_.data(), rgba, 4);
        for (size_t row = 0; flat_ && row < size_t(count); ++row) {
            const std::uint8_t* line = rgba + row * w_ * 4;
            for (size_t x = 0; flat_ && x < w_; ++x)
                flat_ = Matches(line + x * 4, x + 1 == w_ || size_t(y) + row + 1 == h_);
        }
    }
    bool flat() const { return flat_; }
    const std::uint8_t* colour() const { return first_.data(); }

  private:
    bool Matches(const std::uint8_t* px, bool edge) const {
        if (std::memcmp(px, first_.data(), 4) == 0) return true;
        if (!edge) return false;
        // An edge pixel: fainter, and its colour within what rounding its coverage to a byte
        // can do to it (more, the fainter it is).
        if (px[3] > first_[3]) return false;
        if (px[3] == 0) return true;
        const int slack = 2 + 128 / px[3];
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(px[c]) - int(first_[c])) > slack) return false;
        return true;
    }

    size_t w_, h_;
    std::array<std::uint8_t, 4> first_{};
    bool flat_ = true;
};

// Whether a raster stored on disk is of one colour, and which: read through only while it is,
// so most pictures are told apart by their first rows; a flat one (a cover, a dim layer) is read
// once more, and never made into a full texture.
bool StoredFlat(const RasterCache& disk, const ImageLoader::StoredRaster& stored,
                std::array<std::uint8_t, 4>& colour) {
    RasterCache::Rows rows(disk, stored.key, stored.rasterWidth, stored.rasterHeight);
    if (!rows.ok() || rows.width() != stored.width || rows.height() != stored.height) return false;
    constexpr size_t kBandBytes = size_t{64} << 10;
    const int bandRows =
        int(std::clamp<size_t>(kBandBytes / (size_t(stored.width) * 4), 1, size_t(stored.height)));
    std::vector<std::uint8_t> band(size_t(stored.width) * size_t(bandRows) * 4);
    FlatCheck flat(stored.width, stored.height);
    for (int y = 0; y < stored.height && flat.flat(); y += bandRows) {
        const int count = std::min(bandRows, stored.height - y);
        if (!rows.Read(band.data(), count)) return false;
        flat.Rows(band.data(), y, count);
    }
    if (flat.flat()) std::memcpy(colour.data(), flat.colour(), 4);
    return flat.flat();
}

// Only a picture larger than its stand-in is worth standing in for.
bool WorthFlattening(int width, int height, size_t morePixelsThan) {
    return size_t(width) * size_t(height) > morePixelsThan;
}

}  // namespace

SdlRenderServer::SdlRenderServer(Device& device, std::string rasterCacheFolder, int workers)
    : device_(device), disk_(std::move(rasterCacheFolder)), plan_(disk_.folder()) {
    images_.SetDiskCache(&disk_);
    // Pictures retired mid-scene (a size outgrown) allocate nothing in the frame they go.
    retired_.reserve(64);
    if (workers > 0) workers_ = std::make_unique<PictureWorkers>(&disk_, workers);
}

SdlRenderServer::~SdlRenderServer() {
    plan_.Close();
    workers_.reset();
    // Only the textures are let go of here: a frame's other end-of-frame work (preparing the
    // next scene, adopting what the workers made) needs the workers, and a run that ends
    // before its first frame ends still has pictures waiting to be prepared.
    for (vz::TextureId t : retired_) device_.DestroyTexture(t);
    retired_.clear();
    for (auto& [file, p] : pictures_) {
        for (const Raster& r : p.sizes) device_.DestroyTexture(r.texture);
    }
}

void SdlRenderServer::EndOfFrame() {
    for (vz::TextureId t : retired_) device_.DestroyTexture(t);
    retired_.clear();
    if (trimAfterDrop_) {
        trimAfterDrop_ = false;
#ifdef __GLIBC__
        // The old scene's objects, pictures and sounds leave holes all through the heap, which
        // glibc only gives back to the system from its top; after a scene change they are
        // many megabytes, and the next scene fills them again only in part.
        malloc_trim(0);
#endif
    }
    // Not before the old scene's pictures have gone: the next scene's would otherwise come on
    // top of both the old scene's and this one's.
    if (workers_ && plan_.Waiting()) {
        plan_.PrepareWaiting(
            device_.OutputSize(),
            [&](const std::string& file) { return pictures_[file].failed || workers_->Has(file); },
            [&](const PicturePlan::Preparation& job) {
                const Picture& p = pictures_[job.file];
                const bool ready =
                    std::any_of(p.sizes.begin(), p.sizes.end(),
                                [&](const Raster& r) { return Covers(p, r, job.width); });
                if (ready) return;
                workers_->Submit(
                    job.file, job.width, job.height,
                    job.onDisk ? ImageLoader::Wanted::OnDisk : ImageLoader::Wanted::PixelsOrStored);
            });
    }
    // A pause is the time for the driver's first meeting with each kind of draw, too.
    if (warmingUp_ && plan_.AnyComing()) warmingUp_ = device_.WarmUpStep();
    if (workers_) {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < kUploadBudget) {
            auto jobs = workers_->TakeFinished(1);
            if (jobs.empty()) break;
            const std::string& file = jobs.front()->file;
            Adopt(pictures_[file], jobs.front()->result, Settles(file));
        }
    }
    ++frame_;
    if (frame_ % kOutgrownFrames == 0) DropOutgrownSizes();
    if (plan_.FrameBegun(frame_)) DropOldPictures();
}

void SdlRenderServer::DropOldPictures() {
    trimAfterDrop_ = true;
    for (auto& [file, p] : pictures_) {
        if (plan_.Keeps(file)) continue;
        for (auto it = p.sizes.begin(); it != p.sizes.end();) {
            if (it->lastFrame < plan_.sceneFirstFrame()) {
                Retire(it, p);
            } else {
                ++it;
            }
        }
    }
}

void SdlRenderServer::DropOutgrownSizes() {
    const std::uint64_t recent = frame_ > kOutgrownFrames ? frame_ - kOutgrownFrames : 0;
    for (auto& [file, p] : pictures_) {
        if (p.sizes.size() < 2) continue;
        int widest = 0;
        for (const Raster& r : p.sizes)
            if (r.lastFrame >= recent) widest = std::max(widest, r.width);
        for (auto it = p.sizes.begin(); it != p.sizes.end();) {
            if (it->width < widest && it->lastFrame < recent) {
                Retire(it, p);
            } else {
                ++it;
            }
        }
    }
}

size_t SdlRenderServer::HeldBytes() const {
    size_t bytes = 0;
    for (const auto& [file, p] : pictures_) {
        for (const Raster& r : p.sizes) {
            const Size s = device_.TextureSize(r.texture);
            bytes += size_t(s.width) * size_t(s.height) * 4;
        }
    }
    return bytes;
}

void SdlRenderServer::Retire(std::vector<Raster>::iterator raster, Picture& p) {
    retired_.push_back(raster->texture);
    p.sizes.erase(raster);
    ++epoch_;  // holders of the old id must ask again
}

void SdlRenderServer::SceneStarted(const std::string& scene) {
    if (!plan_.SceneStarted(scene, device_.OutputSize(), frame_)) return;
    // The old scene's last frame is presented, so nothing queued still uses its pictures.
    DropOldPictures();
    for (vz::TextureId t : retired_) device_.DestroyTexture(t);
    if (!retired_.empty()) device_.LetGoOfDestroyedTextures();
    retired_.clear();
}

void SdlRenderServer::PrepareScene(const std::string& scene,
                                   const std::vector<vz::PictureRequest>& foreseen,
                                   vz::PictureReadiness readiness) {
    // Started once the asking scene has presented its first frame, which the workers would
    // otherwise slow down on a machine with few cores.
    if (workers_) plan_.Foresee(scene, device_.OutputSize(), foreseen, readiness);
}

void SdlRenderServer::StartFirstScene(const std::vector<vz::PictureRequest>& shown) {
    if (workers_) {
        for (const vz::PictureRequest& r : shown) {
            if (!r.shown || workers_->Has(r.file) || !pictures_[r.file].sizes.empty()) continue;
            workers_->Submit(r.file, std::max(r.width, 1), std::max(r.height, 1));
            firstFrame_.insert(r.file);
        }
    }
    device_.WarmUpNow();
}

bool SdlRenderServer::Settles(const std::string& file) {
    return firstFrame_.empty() || firstFrame_.erase(file) == 0;
}

vz::TextureId SdlRenderServer::Use(Raster& r) {
    r.lastUse = ++uses_;
    r.lastFrame = frame_;
    return r.texture;
}

bool SdlRenderServer::Covers(const Picture& p, const Raster& r, int wanted) {
    return p.ownSize || PicturePlan::Serves(r.width, wanted) ||
           (r.width == p.settlesAt && wanted <= r.width);
}

vz::TextureId SdlRenderServer::Fitting(Picture& p, int wanted) {
    // The widest that serves: a picture that bounces between two sizes settles on one texture,
    // and the other is let go as outgrown.
    Raster* best = nullptr;
    for (Raster& r : p.sizes) {
        if (Covers(p, r, wanted) && (!best || r.width > best->width)) best = &r;
    }
    return best ? Use(*best) : 0;
}

vz::TextureId SdlRenderServer::LoadAndAdopt(Picture& p, const std::string& file, int width,
                                            int height, bool settled, std::string* error) {
    // A stored raster gone or unreadable since it was found is made again, and stored afresh.
    for (const auto wanted : {ImageLoader::Wanted::PixelsOrStored, ImageLoader::Wanted::Pixels}) {
        const ImageLoader::DecodedPicture decoded =
            images_.LoadForUpload(file, width, height, error, wanted);
        if (!decoded.image && decoded.stored.width <= 0) {
            if (error->empty()) *error = "cannot load picture " + file;
            return 0;
        }
        if (const vz::TextureId texture = Adopt(p, decoded, settled)) return texture;
        if (decoded.stored.width <= 0) break;
    }
    return 0;
}

vz::TextureId SdlRenderServer::LoadPicture(const std::string& file, int pixelWidth,
                                           int pixelHeight) {
    Picture& p = pictures_[file];
    if (p.failed) return 0;
    const int wanted = std::max(pixelWidth, 1);
    const int wantedHeight = std::max(pixelHeight, 1);
    const PicturePlan::OnDisk onDisk = plan_.Drawn(file, wanted, wantedHeight, frame_);
    if (vz::TextureId t = Fitting(p, wanted)) return t;
    // Prepared ahead, or on its way: take it rather than rasterise it twice.
    if (workers_ && workers_->Has(file)) {
        const bool settles = Settles(file);
        for (auto& job : workers_->Take(file)) Adopt(p, job->result, settles);
        if (vz::TextureId t = Fitting(p, wanted)) return t;
    }
    std::string error;
    // Made ready on disk for a draw this size: read at the size it grows to (the usual way
    // below says why, if this fails).
    if (onDisk.width > 0) {
        if (vz::TextureId t = LoadAndAdopt(p, file, onDisk.width, onDisk.height, true, &error))
            return t;
        error.clear();
    }
    // A picture shown in a shape other than its own is rasterised wider than the width drawn;
    // that raster serves it, though Fitting goes by the width alone.
    if (const int raster = images_.KnownRasterWidth(file, wanted, wantedHeight)) {
        for (Raster& r : p.sizes) {
            if (r.width == raster) return Use(r);
        }
    }
    const vz::TextureId texture = LoadAndAdopt(p, file, wanted, wantedHeight, false, &error);
    if (!texture && !error.empty()) {
        vz::Log::Error(error);
        p.failed = true;
        return 0;
    }
    return texture ? texture : p.sizes.empty() ? 0 : p.sizes.front().texture;
}

vz::TextureId SdlRenderServer::Adopt(Picture& p, const ImageLoader::DecodedPicture& decoded,
                                     bool settled) {
    const int width = decoded.image ? decoded.image->width : decoded.stored.width;
    if (width <= 0) return 0;
    p.ownSize = !decoded.svg;
    if (settled) p.settlesAt = width;
    for (Raster& r : p.sizes) {
        if (r.width == width) return Use(r);
    }
    const vz::TextureId texture = decoded.image ? Upload(*decoded.image) : Upload(decoded.stored);
    if (!texture) return 0;
    if (p.sizes.size() >= kSizesPerPicture) {
        Retire(std::min_element(
                   p.sizes.begin(), p.sizes.end(),
                   [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; }),
               p);
    }
    p.sizes.push_back({texture, width, ++uses_, frame_});
    return texture;
}

// A picture of one flat colour (a black cover, a dim layer) looks the same stretched from a few
// pixels under linear filtering as at full size, and a full-window one would take megabytes.
vz::TextureId SdlRenderServer::Upload(const Image& image) {
    const std::uint8_t* first = image.rgba.data();
    if (image.rgba.size() == size_t(image.width) * size_t(image.height) * 4 &&
        WorthFlattening(image.width, image.height, size_t(kFlatSide) * kFlatSide)) {
        FlatCheck flat(image.width, image.height);
        flat.Rows(first, 0, image.height);
        if (flat.flat()) return UploadFlat(flat.colour());
    }
    return device_.CreateTexture(image.width, image.height, first);
}

vz::TextureId SdlRenderServer::Upload(const ImageLoader::StoredRaster& stored) {
    std::array<std::uint8_t, 4> colour{};
    if (WorthFlattening(stored.width, stored.height, size_t(kFlatSide) * kFlatSide) &&
        StoredFlat(disk_, stored, colour))
        return UploadFlat(colour.data());
    RasterCache::Rows rows(disk_, stored.key, stored.rasterWidth, stored.rasterHeight);
    if (!rows.ok() || rows.width() != stored.width || rows.height() != stored.height) return 0;
    return device_.CreateTextureInBands(
        stored.width, stored.height,
        [&](std::uint8_t* band, int, int count) { return rows.Read(band, count); });
}

vz::TextureId SdlRenderServer::UploadFlat(const std::uint8_t* colour) {
    std::array<std::uint8_t, size_t{kFlatSide} * kFlatSide * 4> few;
    for (size_t i = 0; i < few.size(); i += 4) std::memcpy(few.data() + i, colour, 4);
    return device_.CreateTexture(kFlatSide, kFlatSide, few.data());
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

bool SdlRenderServer::ReadPictureAlpha(const std::string& file, int pixelWidth, int pixelHeight,
                                       std::vector<std::uint8_t>& alpha, int& width, int& height) {
    std::string error;
    const ImageLoader::DecodedPicture decoded = ImageLoader::DecodeFile(
        file, std::max(pixelWidth, 1), std::max(pixelHeight, 1), &disk_, &error);
    if (!decoded.image) {
        vz::Log::Warning("picture opacity: " + error);
        return false;
    }
    const Image& image = *decoded.image;
    width = image.width;
    height = image.height;
    alpha.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = image.rgba[i * 4 + 3];
    return true;
}

}  // namespace vz::backend
