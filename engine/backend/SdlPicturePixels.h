// Content pictures as pixels in memory for off-screen drawing, decoded the way the render server
// decodes them (SVG rasterised through SDL_image, PNG), rasters shared through the disk cache.
#pragma once

#include <string>

#include "engine/backend/RasterCache.h"
#include "engine/platform/PicturePixels.h"

namespace vz::backend {

class SdlPicturePixels final : public PicturePixels {
  public:
    // Rasters are looked for in, and kept to, the cache in `cacheFolder` (empty: none).
    explicit SdlPicturePixels(const std::string& cacheFolder);
    bool Decode(const std::string& file, int width, int height, RgbaPixels& out,
                std::string* error) override;

  private:
    RasterCache disk_;
    bool useDisk_;
};

}  // namespace vz::backend
