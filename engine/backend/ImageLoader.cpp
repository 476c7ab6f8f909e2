// Decoding through SDL_image, the SVG size attributes, and the size-bucketed cache.
#include "engine/backend/ImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>

#include "engine/backend/RasterCache.h"
#include "engine/core/Log.h"
#include "engine/core/PlainFile.h"

namespace vz::backend {
namespace {

constexpr int kMaxRaster = 4096;
// No picture of ours comes near this; a file that claims more is broken, and decoding it would
// ask for gigabytes.
constexpr float kMaxSide = 16384;
// What SDL_image's SVG reader assumes for physical units.
constexpr float kSvgDpi = 96.0f;

bool ReadFile(const std::string& path, std::string& bytes) {
    // Nothing put in a picture's place (a FIFO) may hold up the worker or the frame.
    if (std::string why; !IsRegularFile(path, why)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// A PNG's size from its header, or false when the bytes do not start as a PNG does.
bool PngSize(const std::string& bytes, float& width, float& height) {
    static const char kMagic[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, kMagic, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto word = [&](size_t at) {
        return float((std::uint32_t(std::uint8_t(bytes[at])) << 24) |
                     (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
                     (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) |
                     std::uint32_t(std::uint8_t(bytes[at + 3])));
    };
    width = word(16);
    height = word(20);
    return true;
}

// Whether a picture's own size is one we rasterise or decode (NaN fails too).
bool SaneSize(float width, float height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

std::string SizeError(const std::string& path, float width, float height) {
    return Cat("image '", path, "' claims ", width, " x ", height, " px, beyond ", kMaxSide,
               " px a side");
}

// As SDL_image tells an SVG (its tag in the text of the first 4 KB), told here so that a
// picture found in the raster cache never needs SDL_image loaded.
bool IsSvg(const std::string& bytes) {
    std::string_view head = std::string_view(bytes).substr(0, 4095);
    head = head.substr(0, head.find('\0'));
    return head.find("<svg") != std::string_view::npos;
}

// A length attribute in pixels, or a negative number when it is missing, relative or unreadable.
float SvgLength(const std::string& tag, const std::regex& pattern) {
    std::smatch match;
    if (!std::regex_search(tag, match, pattern)) return -1;
    char* end = nullptr;
    float value = std::strtof(match[1].str().c_str(), &end);
    const std::string unit = match[2].str();
    if (unit.empty() || unit == "px") return value;
    if (unit == "pt") return value * kSvgDpi / 72.0f;
    if (unit == "pc") return value * kSvgDpi / 6.0f;
    if (unit == "mm") return value * kSvgDpi / 25.4f;
    if (unit == "cm") return value * kSvgDpi / 2.54f;
    if (unit == "in") return value * kSvgDpi;
    return -1;
}

// The width and height attributes of the root element, or the viewBox's when they are absent.
bool SvgAttributeSize(const std::string& text, float& width, float& height) {
    size_t start = text.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = text.find('>', start);
    if (end == std::string::npos) return false;
    const std::string tag = text.substr(start, end - start);
    // Compiled once: a picture drawn at a new size is read again, and compiling costs more than
    // the search.
    static const std::regex widthPattern(
        R"(\swidth\s*=\s*["']\s*([0-9.+\-eE]+)\s*([a-z%]*)\s*["'])");
    static const std::regex heightPattern(
        R"(\sheight\s*=\s*["']\s*([0-9.+\-eE]+)\s*([a-z%]*)\s*["'])");
    width = SvgLength(tag, widthPattern);
    height = SvgLength(tag, heightPattern);
    std::smatch match;
    static const std::regex viewBox(R"(\sviewBox\s*=\s*["']\s*([^"']*)["'])");
    if ((width <= 0 || height <= 0) && std::regex_search(tag, match, viewBox)) {
        float box[4] = {0, 0, 0, 0};
        std::string numbers = match[1].str();
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        const char* p = numbers.c_str();
        for (float& n : box) {
            char* next = nullptr;
            n = std::strtof(p, &next);
            p = next;
        }
        // One given dimension keeps the box's aspect for the other.
        if (box[2] > 0 && box[3] > 0) {
            if (width > 0) {
                height = width * box[3] / box[2];
            } else if (height > 0) {
                width = height * box[2] / box[3];
            } else {
                width = box[2];
                height = box[3];
            }
        }
    }
    return width > 0 && height > 0;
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
                                                       int height, std::string* error) {
    DecodedPicture decoded = DecodeFile(path, width, height, disk_, error, Wanted::PixelsOrStored);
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
    float pngW = 0, pngH = 0;
    const bool png = PngSize(bytes, pngW, pngH);
    const bool svg = !png && IsSvg(bytes);
    if (!png && !svg) {
        Fail(error, "image '" + path + "' is neither a PNG nor an SVG picture");
        return out;
    }
    // The rasteriser strokes a dashed line dash by dash: a pattern of tiny dashes along a long
    // path takes minutes, wherever it is drawn. The game's art draws none.
    if (svg && bytes.find("stroke-dasharray") != std::string::npos) {
        Fail(error,
             "image '" + path + "' has dashed strokes (stroke-dasharray), which are not drawn");
        return out;
    }
    if (png && wanted == Wanted::OnDisk) return out;
    if (png) {
        if (!SaneSize(pngW, pngH)) {
            Fail(error, SizeError(path, pngW, pngH));
            return out;
        }
        out.image = Decode(bytes, false, {0, 0}, path, error);
        return out;
    }
    float nativeW = 0, nativeH = 0;
    if (!SvgAttributeSize(bytes, nativeW, nativeH)) {
        Fail(error, "SVG image '" + path + "' has no width and height, nor a viewBox");
        return out;
    }
    if (!SaneSize(nativeW, nativeH)) {
        Fail(error, SizeError(path, nativeW, nativeH));
        return out;
    }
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
    std::string bytes;
    if (!ReadFile(path, bytes)) return Fail(error, "cannot open image file '" + path + "'");
    if (IsSvg(bytes) && !PngSize(bytes, width, height)) {
        if (!SvgAttributeSize(bytes, width, height)) {
            return Fail(error, "SVG image '" + path + "' has no width and height, nor a viewBox");
        }
        if (!SaneSize(width, height)) return Fail(error, SizeError(path, width, height));
        svgSizes_[path] = {width, height};
        return true;
    }
    auto image = Load(path, error);
    if (!image) return false;
    width = static_cast<float>(image->width);
    height = static_cast<float>(image->height);
    return true;
}

}  // namespace vz::backend
