// Text to pixels over SDL_ttf: Comic Neue, with DejaVu Sans for the glyphs Comic Neue lacks,
// wrapped to a width and aligned left, centre or right.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/backend/Types.h"

namespace vz::backend {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float pixelSize = 32;  // the em size in pixels
    Color color = Color::Black();
    bool bold = false;
    // 0: one line per paragraph ('\n' breaks lines). Otherwise words wrap at this many pixels,
    // a word longer than the width is broken, and the picture is exactly this wide.
    int wrapWidth = 0;
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1.0f;  // times the font's own line distance
};

struct FontFiles {
    std::string regular = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";
    std::string bold = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
#ifdef __EMSCRIPTEN__
    // A page has no fallback face: the game's own texts are all within Comic Neue, and DejaVu
    // Sans would be a sixth of the page's download.
    std::string fallback;
#else
    std::string fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif
};

class Fonts {
  public:
    explicit Fonts(FontFiles files = {});
    ~Fonts();

    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Draws UTF-8 text into out: colour in every pixel, glyph coverage times the colour's alpha
    // in the alpha channel. Without a usable font (logged once per file) or with nothing to show,
    // returns false and leaves out empty, so the caller skips the text.
    bool Render(const std::string& utf8, const TextStyle& style, Image& out);

    // The size Render would give, without drawing.
    Size Measure(const std::string& utf8, const TextStyle& style);

    // How many faces (a font file at a pixel size) are open.
    size_t OpenFaces() const { return faces_.size(); }

  private:
    struct Face;
    struct Layout;
    Face* FaceFor(const std::string& path, int pixels, bool bold);
    bool Lay(const std::string& utf8, const TextStyle& style, Layout& layout);

    // Faces open at once: the texts of a scene and its dialogs, in a few sizes, each with its
    // fallback.
    static constexpr size_t kFacesKept = 16;
    FontFiles files_;
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Face>> faces_;
    std::uint64_t lays_ = 0;  // layouts made
    std::set<std::string> missing_;
};

}  // namespace vz::backend
