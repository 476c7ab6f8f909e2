// PNG files with SDL_image.
#include "engine/backend/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace vz::backend {
namespace {

// An SDL stream that grows a byte buffer: the picture is encoded in memory and then written
// as a whole, so a full disk or a path that is no file is one failed write, never a half file.
struct Growing {
    std::string bytes;
    size_t at = 0;
};

SDL_RWops* GrowingStream(Growing& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<Growing*>(self->hidden.unknown.data1)->bytes.size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto& g = *static_cast<Growing*>(self->hidden.unknown.data1);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? Sint64(g.at)
                                                    : Sint64(g.bytes.size());
        if (base + offset < 0) return -1;
        g.at = size_t(base + offset);
        return Sint64(g.at);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto& g = *static_cast<Growing*>(self->hidden.unknown.data1);
        const size_t n = size * count;
        if (g.bytes.size() < g.at + n) g.bytes.resize(g.at + n);
        std::memcpy(g.bytes.data() + g.at, data, n);
        g.at += n;
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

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
    Growing png;
    SDL_RWops* stream = GrowingStream(png);
    const bool encoded = stream && IMG_SavePNG_RW(surface, stream, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        vz::Log::Error("cannot save '" + path + "': " + IMG_GetError());
        return false;
    }
    std::string why;
    if (!WriteFileAtomically(path, png.bytes, why)) {
        vz::Log::Error("cannot save '" + path + "': " + why);
        return false;
    }
    return true;
}

}  // namespace vz::backend
