// What a picture file's first bytes say, read the one way everything that loads pictures reads
// them: whether it is a PNG or an SVG, and its own size, without decoding it. Loading a scene
// reads the sizes (headless too), and the render server decides by the same rule whether to
// rasterise.
#pragma once

#include <string>
#include <string_view>

namespace vz {

enum class PictureKind { Png, Svg };

struct PictureHeader {
    PictureKind kind = PictureKind::Png;
    // Its own size in pixels: a PNG's, or an SVG's width and height attributes (px, pt, pc, mm,
    // cm and in at 96 dpi, as the rasteriser takes them), the viewBox standing in for what is
    // missing or relative and keeping its aspect.
    float width = 0, height = 0;
};

// No picture of ours comes near this; a file that claims more is broken, and decoding it would
// ask for gigabytes.
inline constexpr float kMaxPictureSide = 16384;

// How much of a file the header is read from: a PNG starts with the bytes that tell it, an SVG
// has its <svg> tag in its first 4 KB (as the rasteriser requires), and that tag, long with
// namespaces and styles, must close within the first 64 KB.
inline constexpr size_t kPictureKindBytes = 4096;
inline constexpr size_t kPictureHeaderBytes = size_t{64} << 10;

// From a file's first bytes (as many as it has, up to kPictureHeaderBytes; more are not looked
// at). False with `why` saying what is wrong (without the file's name) when it is neither a PNG
// nor an SVG, its header is broken, or it has no size or one beyond kMaxPictureSide a side.
[[nodiscard]] bool ReadPictureHeader(std::string_view head, PictureHeader& header,
                                     std::string& why);
// The same from the file itself; `why` also says when it cannot be opened.
[[nodiscard]] bool ReadPictureHeaderOf(const std::string& file, PictureHeader& header,
                                       std::string& why);

}  // namespace vz
