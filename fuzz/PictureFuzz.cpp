// Picture loading: any bytes, as a .png or an .svg, give a size and pixels within the caps or
// an error naming the file; never a crash, a hang or a raster of gigabytes. Loading a scene and
// drawing it read the same size from the same file, or both refuse it.
#include "engine/backend/ImageLoader.h"
#include "engine/ui/PictureHeader.h"
#include "engine/ui/Texture2D.h"
#include "fuzz/FuzzSupport.h"

// SDL keeps its error text in a buffer it allocates on the first error and never frees; made
// here, before the first input, so the leak checker does not take it for a leak of that input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const uint8_t cut[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                           'I',  'H', 'D', 'R', 0,    0,    0,    1,    0, 0, 0, 1};
    vz::backend::ImageLoader loader;
    std::string error;
    (void)loader.Load(vz::fuzz::WriteScratch("warm.png", cut, sizeof cut), &error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    if (size == 0) return 0;
    // The first byte picks the extension and the drawn size, the rest is the file.
    const uint8_t pick = data[0];
    const std::string file =
        fuzz::WriteScratch(pick & 1 ? "picture.svg" : "picture.png", data + 1, size - 1);
    float w = 0, h = 0;
    std::string error;
    const bool sized = Texture2D::ReadPictureSize(file, w, h, error);
    if (sized) {
        VZ_FUZZ_CHECK(w <= Texture2D::kMaxPictureSide && h <= Texture2D::kMaxPictureSide);
    } else {
        VZ_FUZZ_CHECK(error.find(file) != std::string::npos);
    }
    PictureHeader header;
    const bool svg = ReadPictureHeaderOf(file, header, error) && header.kind == PictureKind::Svg;
    backend::ImageLoader loader;
    error.clear();
    float nativeW = 0, nativeH = 0;
    const bool native = loader.NativeSize(file, nativeW, nativeH, &error);
    if (!native) VZ_FUZZ_CHECK(error.find(file) != std::string::npos);
    // A PNG is decoded for its size, which a broken body can fail after a sound header; an SVG
    // is read by its header alone, so there the two agree on whether it is a picture at all.
    if (sized && native) VZ_FUZZ_CHECK(w == nativeW && h == nativeH);
    VZ_FUZZ_CHECK(sized || !native);
    if (svg) VZ_FUZZ_CHECK(sized == native);
    // Drawn sizes only: a picture at its own size can be 4096 px a side, and the fuzzer would
    // spend its time painting.
    const int wanted = 1 << (pick >> 5);  // 1 to 128 px
    for (int side : {1, wanted}) {
        error.clear();
        auto image = loader.LoadSized(file, side, side, &error);
        if (image) {
            VZ_FUZZ_CHECK(image->width > 0 && image->height > 0);
            VZ_FUZZ_CHECK(image->width <= 16384 && image->height <= 16384);
        } else {
            VZ_FUZZ_CHECK(error.find(file) != std::string::npos);
        }
    }
    return 0;
}
