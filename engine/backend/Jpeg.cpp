// TurboJPEG for JPEG, SDL_image for PNG.
#include "engine/backend/Jpeg.h"

#include <SDL.h>
#include <SDL_image.h>
#include <turbojpeg.h>

#include <algorithm>

#include "engine/backend/Log.h"

namespace vz::backend {

// Two independent encoders for tightly packed 24-bit RGB, both turning away a null or empty
// picture before any library is called. EncodeJpeg compresses into memory and reports trouble
// through *error; WritePng saves to a path through a temporary SDL surface and reports to the log.
bool EncodeJpeg(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string* error) {
    // Cleared before any check, so a failed call leaves out empty rather than holding an earlier
    // picture.
    out.clear();
    if (!rgb || width <= 0 || height <= 0) {
        if (error) *error = "no picture to encode as JPEG";
        return false;
    }
    tjhandle handle = tjInitCompress();
    if (!handle) {
        if (error) *error = std::string("cannot start TurboJPEG: ") + tjGetErrorStr();
        return false;
    }
    quality = std::clamp(quality, 1, 100);
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // At 89 each 2x2 block of pixels shares one colour sample; at 90 each pixel keeps its own.
    const int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    // A null jpeg makes TurboJPEG allocate the buffer itself, so it must go back through tjFree.
    const bool ok = tjCompress2(handle, rgb, width, width * 3, height, TJPF_RGB, &jpeg, &size,
                                subsampling, quality, TJFLAG_FASTDCT) == 0;
    if (ok) {
        out.assign(jpeg, jpeg + size);
    } else if (error) {
        *error = std::string("JPEG encoding failed: ") + tjGetErrorStr2(handle);
    }
    // Reached on failure too, where jpeg may still be null, which tjFree accepts.
    tjFree(jpeg);
    tjDestroy(handle);
    return ok;
}

bool WritePng(const std::string& path, const uint8_t* rgb, int width, int height) {
    if (!rgb || width <= 0 || height <= 0) {
        Log(LogError, "no picture to save as '" + path + "'");
        return false;
    }
    // The surface only borrows the pixels; SDL_image reads them through it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgb), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        Log(LogError, "cannot save '" + path + "': " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log(LogError, "cannot save '" + path + "': " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace vz::backend
