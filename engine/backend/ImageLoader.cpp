// Decoding through SDL_image, told PNG from SVG by the picture header, and the size-bucketed
// cache.
#include "engine/backend/ImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/backend/RasterCache.h"
#include "engine/core/Log.h"
#include "engine/ui/PictureHeader.h"

namespace vz::backend {
namespace {

constexpr int kMaxRaster = 4096;
bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// SDL surface to our pixel layout.
std::shared_ptr<Image> ToImage(SDL_Surface* surface) {
    // The SVG reader's surfaces are already in our layout: converting would only make a third
    // copy of a picture of megabytes on its way to the driver.
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba != surface) SDL_FreeSurface(surface);
    if (!rgba) return nullptr;
    auto image = std::make_shared<Image>();
    image->width = rgba->w;
    image->height = rgba->h;
    image->rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            image->rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// The raster of an SVG of its own size nativeW x nativeH for a wanted width (0: its own):
// that width, unless its height would then pass kMaxRaster. Capped in both directions, so a
// picture a pixel wide and a mile high still rasterises small.
std::pair<int, int> SvgRaster(float nativeW, float nativeH, int wantedWidth) {
    const float aspect = nativeH / nativeW;
    float width = wantedWidth > 0 ? float(wantedWidth) : std::round(nativeW);
    width = std::clamp(width, 1.0f, float(kMaxRaster));
    if (width * aspect > kMaxRaster) width = std::max(1.0f, std::floor(kMaxRaster / aspect));
    const float height = std::clamp(std::ceil(width * aspect), 1.0f, float(kMaxRaster));
    return {int(width), int(height)};
}

// Decodes bytes: a PNG at its own size, an SVG at raster (width, height) pixels.
std::shared_ptr<Image> Decode(const std::string& bytes, bool svg, std::pair<int, int> raster,
                              const std::string& path, std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = nullptr;
    if (rw) {
        // Both sides given: SDL_image scales by the smaller ratio, so neither passes its cap.
        surface = svg ? IMG_LoadSizedSVG_RW(rw, raster.first, raster.second)
                      : IMG_LoadTyped_RW(rw, 0, "PNG");
        SDL_RWclose(rw);
    }
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        if (surface) SDL_FreeSurface(surface);
        Fail(error, "cannot decode image '" + path + "': " + IMG_GetError());
        return nullptr;
    }
    auto image = ToImage(surface);
    if (!image) Fail(error, "cannot convert image '" + path + "': " + SDL_GetError());
    return image;
}

}  // namespace

ImageLoader::ImageLoader(size_t cacheBytes) : cacheLimit_(cacheBytes) {}

int ImageLoader::BucketSize(int pixels) {
    pixels = std::clamp(pixels, 1, kMaxRaster);
    int power = 1;
    while (power * 2 <= pixels) power *= 2;
    // A sixteenth: the large pictures are mostly ones that never scale (backgrounds, dialogs),
    // where each step of waste is megabytes; below 256 px the 16 px floor decides.
    const int step = std::max(16, power / 16);
    return std::min(kMaxRaster, (pixels + step - 1) / step * step);
}

std::shared_ptr<const Image> ImageLoader::Cached(const Key& key) {
    auto found = cache_.find(key);
    if (found == cache_.end()) return nullptr;
    uses_.splice(uses_.begin(), uses_, found->second.use);
    return found->second.image;
}

void ImageLoader::Store(const Key& key, std::shared_ptr<const Image> image) {
    uses_.push_front(key);
    cachedBytes_ += image->rgba.size();
    cache_[key] = Entry{std::move(image), uses_.begin()};
    while (cachedBytes_ > cacheLimit_ && !uses_.empty()) {
        auto oldest = cache_.find(uses_.back());
        cachedBytes_ -= oldest->second.image->rgba.size();
        cache_.erase(oldest);
        uses_.pop_back();
    }
}

void ImageLoader::Clear() {
    cache_.clear();
    uses_.clear();
    svgSizes_.clear();
    cachedBytes_ = 0;
}

std::shared_ptr<const Image> ImageLoader::Load(const std::string& path, std::string* error) {
    return LoadSized(path, 0, 0, error);
}

std::shared_ptr<const Image> ImageLoader::LoadSized(const std::string& path, int width, int height,
                                                    std::string* error) {
    // A raster file, or an SVG already seen, is answered from the cache without touching disk.
    if (auto image = Cached({path, 0}); image && !svgSizes_.count(path)) return image;
    if (auto svgSize = svgSizes_.find(path); svgSize != svgSizes_.end()) {
        const auto [nativeW, nativeH] = svgSize->second;
        if (auto image = Cached({path, RasterWidth(nativeW, nativeH, width, height)})) return image;
    }
    DecodedPicture decoded = DecodeFile(path, width, height, disk_, error);
    if (!decoded.image) return nullptr;
    if (decoded.svg) svgSizes_[path] = {decoded.nativeW, decoded.nativeH};
    Store({path, decoded.rasterWidth}, decoded.image);
    return decoded.image;
}

ImageLoader::DecodedPicture ImageLoader::LoadForUpload(const std::string& path, int width,
                                                       int height, std::string* error,
                                                       Wanted wanted) {
    DecodedPicture decoded = DecodeFile(path, width, height, disk_, error, wanted);
    if (decoded.svg) svgSizes_[path] = {decoded.nativeW, decoded.nativeH};
    return decoded;
}

int ImageLoader::KnownRasterWidth(const std::string& path, int width, int height) const {
    auto found = svgSizes_.find(path);
    if (found == svgSizes_.end()) return 0;
    return RasterWidth(found->second.first, found->second.second, width, height);
}

int ImageLoader::RasterWidth(float nativeW, float nativeH, int width, int height) {
    if (width <= 0 && height <= 0) return 0;
    // Clamped before it becomes an int: a thin picture's ratio can be enormous.
    const float needed =
        std::min<float>(std::max<float>(width, height * nativeW / nativeH), float(kMaxRaster));
    return BucketSize(static_cast<int>(std::ceil(needed)));
}

ImageLoader::DecodedPicture ImageLoader::DecodeFile(const std::string& path, int width, int height,
                                                    const RasterCache* disk, std::string* error,
                                                    Wanted wanted) {
    DecodedPicture out;
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        Fail(error, "cannot open image file '" + path + "'");
        return out;
    }
    PictureHeader header;
    std::string why;
    if (!ReadPictureHeader(bytes, header, why)) {
        Fail(error, "image '" + path + "': " + why);
        return out;
    }
    if (header.kind == PictureKind::Png) {
        if (wanted != Wanted::OnDisk) out.image = Decode(bytes, false, {0, 0}, path, error);
        return out;
    }
    const float nativeW = header.width, nativeH = header.height;
    out.svg = true;
    out.nativeW = nativeW;
    out.nativeH = nativeH;
    out.rasterWidth = RasterWidth(nativeW, nativeH, width, height);
    const auto raster = SvgRaster(nativeW, nativeH, out.rasterWidth);
    const std::uint64_t key = disk ? RasterCache::KeyOf(bytes) : 0;
    if (disk) {
        Size pixels;
        if (wanted != Wanted::Pixels && disk->Has(key, raster.first, raster.second, &pixels)) {
            if (wanted == Wanted::PixelsOrStored)
                out.stored = {key, raster.first, raster.second, pixels.width, pixels.height};
            return out;
        }
        if (auto image = disk->Find(key, raster.first, raster.second)) {
            out.image = std::move(image);
            return out;
        }
    }
    auto image = Decode(bytes, true, raster, path, error);
    if (image && disk) disk->Store(key, raster.first, raster.second, *image);
    out.image = std::move(image);
    return out;
}

bool ImageLoader::NativeSize(const std::string& path, float& width, float& height,
                             std::string* error) {
    if (auto found = svgSizes_.find(path); found != svgSizes_.end()) {
        std::tie(width, height) = found->second;
        return true;
    }
    if (auto image = Cached({path, 0})) {
        width = static_cast<float>(image->width);
        height = static_cast<float>(image->height);
        return true;
    }
    PictureHeader header;
    std::string why;
    if (!ReadPictureHeaderOf(path, header, why)) return Fail(error, "image '" + path + "': " + why);
    if (header.kind == PictureKind::Svg) {
        width = header.width;
        height = header.height;
        svgSizes_[path] = {width, height};
        return true;
    }
    // A raster file is decoded here: its first draw, at its own size, finds it in the cache.
    auto image = Load(path, error);
    if (!image) return false;
    width = static_cast<float>(image->width);
    height = static_cast<float>(image->height);
    return true;
}

}  // namespace vz::backend
