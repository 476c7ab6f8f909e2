// Loads pictures from files into RGBA pixels: PNG at its own size, SVG rasterised at the size
// the screen needs, never more than 4096 px a side. Other formats, and pictures that claim more
// than 16384 px a side, are errors: our content has none, and a broken header must not make
// the decoder ask for gigabytes. Results are cached, so asking again
// for a picture at about the same size is free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/backend/Types.h"

namespace vz::backend {

class RasterCache;

class ImageLoader {
  public:
    // cacheBytes bounds the pixels kept; the least recently used pictures go first (with 0,
    // none is kept). A picture dropped from the cache lives on for as long as a caller holds it.
    explicit ImageLoader(size_t cacheBytes = size_t{256} << 20);

    // The picture at its own size (an SVG at its width and height attributes). Null, with
    // *error naming the file, when the file is missing or cannot be decoded.
    std::shared_ptr<const Image> Load(const std::string& path, std::string* error);

    // The picture for showing at width x height pixels. An SVG is rasterised, keeping its
    // aspect, just large enough to cover both (its width rounded up by BucketSize, so a picture
    // that scales slowly is not rasterised every frame); a raster file comes at its own size.
    std::shared_ptr<const Image> LoadSized(const std::string& path, int width, int height,
                                           std::string* error);

    // The picture's own size: an SVG's width and height attributes (in px; pt, mm, cm and in are
    // converted at 96 dpi; the viewBox stands in when they are missing, and an SVG with neither
    // is an error), a raster file's pixels.
    bool NativeSize(const std::string& path, float& width, float& height, std::string* error);

    // The rasterising width used for a wanted width: rounded up to a step of about a sixteenth
    // of its size (at least 16 px), and at most 4096.
    static int BucketSize(int pixels);
    // The width LoadSized rasterises an SVG at for showing at width x height, once it has read
    // that SVG; 0 before then and for raster files.
    int KnownRasterWidth(const std::string& path, int width, int height) const;

    void Clear();
    size_t CachedBytes() const { return cachedBytes_; }

    // Rasters of SVG pictures are looked up in, and stored to, this cache on disk (null: none).
    void SetDiskCache(const RasterCache* disk) { disk_ = disk; }

    // What a decoding hands back. Pixels: the image, read from the disk cache when stored
    // there. OnDisk: an SVG's raster only made sure of in the disk cache (made and stored when
    // missing); the image comes back only when it had to be made, and a raster file is not
    // read at all. PixelsOrStored: as Pixels, but a raster stored whole on disk is only named
    // (`stored`), for reading from there a band at a time as it is uploaded.
    enum class Wanted { Pixels, OnDisk, PixelsOrStored };
    // A raster stored whole in the disk cache, under this content key and raster size.
    struct StoredRaster {
        std::uint64_t key = 0;
        int rasterWidth = 0, rasterHeight = 0;  // what its file is stored under
        int width = 0, height = 0;              // its pixels (0: none)
    };
    // One decoding of a file as LoadSized does it, without the memory cache: safe to run on
    // any thread at once with others (preparing pictures on workers).
    struct DecodedPicture {
        std::shared_ptr<const Image> image;  // null on failure, with *error set, or when stored
        StoredRaster stored;
        bool svg = false;
        float nativeW = 0, nativeH = 0;  // an SVG's own size
        int rasterWidth = 0;             // the bucketed width it was rasterised for; 0: own size
    };
    static DecodedPicture DecodeFile(const std::string& path, int width, int height,
                                     const RasterCache* disk, std::string* error,
                                     Wanted wanted = Wanted::Pixels);
    // LoadSized for a picture about to be uploaded (PixelsOrStored, or Pixels when a stored
    // raster could not be read after all), past the memory cache.
    DecodedPicture LoadForUpload(const std::string& path, int width, int height, std::string* error,
                                 Wanted wanted = Wanted::PixelsOrStored);

  private:
    using Key = std::tuple<std::string, int>;  // path, rasterised width (0: own size)
    struct Entry {
        std::shared_ptr<const Image> image;
        std::list<Key>::iterator use;
    };

    std::shared_ptr<const Image> Cached(const Key& key);
    void Store(const Key& key, std::shared_ptr<const Image> image);

    static int RasterWidth(float nativeW, float nativeH, int width, int height);

    size_t cacheLimit_;
    const RasterCache* disk_ = nullptr;
    size_t cachedBytes_ = 0;
    std::map<Key, Entry> cache_;
    std::list<Key> uses_;  // most recent first
    std::map<std::string, std::pair<float, float>> svgSizes_;
};

}  // namespace vz::backend
