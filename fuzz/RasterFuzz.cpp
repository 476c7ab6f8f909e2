// Raster cache files: any bytes where a raster is looked for, or a raster stored by the cache
// and then damaged in one byte or cut short, are found whole and sound or not at all; never
// noise, a crash or a read past the file.
#include <cstring>
#include <fstream>

#include "engine/backend/RasterCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    using backend::RasterCache;
    fuzz::QuietLog();
    if (size < 6) return 0;
    const std::filesystem::path folder = fuzz::Scratch() / "rasters";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    const RasterCache cache(folder.string());
    const int w = 1 + data[1] % 32, h = 1 + data[2] % 32;
    // The name the cache gives key 1 at this size.
    char name[64];
    std::snprintf(name, sizeof name, "0000000000000001-%dx%d.rgba", w, h);
    const std::filesystem::path file = folder / name;
    backend::Image stored;
    const bool made = data[0] & 1;
    if (made) {
        // A sound raster of the input's bytes, then one byte changed or the file cut short.
        stored.width = w;
        stored.height = h;
        stored.rgba.resize(size_t(w) * h * 4);
        for (size_t i = 0; i < stored.rgba.size(); ++i) stored.rgba[i] = data[5 + i % (size - 5)];
        cache.Store(1, w, h, stored);
        const auto bytes = std::filesystem::file_size(file, ec);
        if (ec || bytes == 0) return 0;
        const size_t at = (size_t(data[3]) << 8 | data[4]) % bytes;
        if (data[0] & 2) {
            std::filesystem::resize_file(file, at, ec);
        } else if (data[0] & 4) {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(std::streamoff(at));
            f.put(char(data[3] ^ data[4] ^ 0x5a));
        }
    } else {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data + 5), std::streamsize(size - 5));
    }
    backend::Size pixels{};
    const bool has = cache.Has(1, w, h, &pixels);
    if (has) VZ_FUZZ_CHECK(pixels.width > 0 && pixels.height > 0 && pixels.width <= 4096);
    const auto found = cache.Find(1, w, h);
    if (found) {
        VZ_FUZZ_CHECK(found->rgba.size() == size_t(found->width) * found->height * 4);
        // What was stored and left alone comes back as it was; anything else is not found.
        if (made) VZ_FUZZ_CHECK(found->rgba == stored.rgba);
    }
    return 0;
}
