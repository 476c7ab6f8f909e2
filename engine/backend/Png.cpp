// PNG files with SDL_image.
#include "engine/backend/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace vz::backend {

bool WritePng(const std::string& path, const uint8_t* rgb, int width, int height) {
    if (!rgb || width <= 0 || height <= 0) {
        vz::Log::Error("no picture to save as '" + path + "'");
        return false;
    }
    // The surface only borrows the pixels; SDL_image reads them through it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgb), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        vz::Log::Error("cannot save '" + path + "': " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) vz::Log::Error("cannot save '" + path + "': " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace vz::backend
