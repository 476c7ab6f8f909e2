// Content pictures as pixels, over the image loader's one-off decoding (safe on any thread).
#include "engine/backend/SdlPicturePixels.h"

#include <utility>

#include "engine/backend/ImageLoader.h"

namespace vz::backend {

SdlPicturePixels::SdlPicturePixels(const std::string& cacheFolder)
    : disk_(cacheFolder), useDisk_(!cacheFolder.empty()) {}

bool SdlPicturePixels::Decode(const std::string& file, int width, int height, RgbaPixels& out,
                              std::string* error) {
    out = {};
    ImageLoader::DecodedPicture decoded = ImageLoader::DecodeFile(
        file, width, height, useDisk_ ? &disk_ : nullptr, error, ImageLoader::Wanted::Pixels);
    if (!decoded.image) return false;
    out.width = decoded.image->width;
    out.height = decoded.image->height;
    out.rgba = decoded.image->rgba;
    return true;
}

}  // namespace vz::backend
