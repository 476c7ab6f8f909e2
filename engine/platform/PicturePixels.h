// Pictures of the game's content as pixels in memory, for drawing off-screen (the album's card of
// a candy): a picture file decoded, an SVG rasterised at the size asked. The backend installs the
// decoder it draws with; while none is installed nothing decodes (logged once).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Seam.h"

namespace vz {

// Straight-alpha RGBA, rows top-down, tightly packed.
struct RgbaPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// A Seam whose Decode may be called from any thread, several at once.
class PicturePixels : public Seam<PicturePixels> {
  public:
    virtual ~PicturePixels() = default;
    // The picture file (full path) for drawing at about width x height pixels; an SVG comes
    // rasterised at least that large, keeping its aspect. False, with *error, when it cannot be
    // read or decoded.
    [[nodiscard]] virtual bool Decode(const std::string& file, int width, int height,
                                      RgbaPixels& out, std::string* error) = 0;

    // Decodes nothing.
    static PicturePixels& Fallback();
};

}  // namespace vz
