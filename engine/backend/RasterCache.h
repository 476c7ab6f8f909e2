// Rasterised pictures kept on disk between runs, so a second start and every scene after it
// skip the SVG rasteriser: one file per picture content and raster size in the user's cache
// folder. Safe to use from several threads and several processes at once: files are written
// under a unique temporary name and renamed into place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/backend/Types.h"

namespace vz::backend {

class RasterCache {
  public:
    // An empty folder turns the cache off: nothing is found or stored. When the rasters there
    // pass limitBytes, the oldest are removed (down to half of it).
    explicit RasterCache(std::string folder, std::uintmax_t limitBytes = std::uintmax_t{256} << 20);

    // "$XDG_CACHE_HOME/<app>/rasters", else "~/.cache/<app>/rasters"; empty without either.
    static std::string DefaultFolder(const std::string& app);
    // Identifies picture content (not its path: an edited file is a new picture).
    static std::uint64_t KeyOf(const std::string& bytes);

    // The raster stored for this content at this raster size, or null.
    std::shared_ptr<Image> Find(std::uint64_t key, int width, int height) const;

    // A stored raster read a band of rows at a time, top first, so that a large one need not
    // sit whole in memory beside the texture it goes into. Opened by its raster size; width()
    // and height() are those of its pixels.
    class Rows {
      public:
        Rows(const RasterCache& cache, std::uint64_t key, int width, int height);
        ~Rows();
        Rows(const Rows&) = delete;
        Rows& operator=(const Rows&) = delete;
        // Stored at this size, with a sound header.
        bool ok() const { return file_ != nullptr; }
        int width() const { return width_; }
        int height() const { return height_; }
        // The next `count` rows into `into` (width * 4 bytes a row); false past the file's end
        // or its last row, and at the last row when the pixels do not match the header's
        // checksum (the file is then removed, with one error line, to be made again).
        [[nodiscard]] bool Read(std::uint8_t* into, int count);

      private:
        std::FILE* file_ = nullptr;
        int width_ = 0, height_ = 0, rowsLeft_ = 0;
        std::uint64_t sum_ = 0, expected_ = 0;
        std::string path_;
    };
    // Whether such a raster is stored whole and sound (read through to check its pixels; a
    // damaged one is removed and so not stored); *pixels gets the size of
    // its pixels, which may be a pixel off the raster size on one side (SDL_image rounds a
    // picture's scaled size its own way).
    bool Has(std::uint64_t key, int width, int height, Size* pixels = nullptr) const;
    // Failures are ignored: a cache that cannot be written is only slower.
    void Store(std::uint64_t key, int width, int height, const Image& image) const;

    const std::string& folder() const { return folder_; }

  private:
    void Trim(std::uintmax_t limitBytes) const;
    std::string FileFor(std::uint64_t key, int width, int height) const;
    std::string folder_;
};

}  // namespace vz::backend
