// Lays text out in runs of one font each (SDL_ttf has no fallback of its own), wraps and aligns
// the lines, and draws the runs' coverage into one picture.
#include "engine/backend/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace vz::backend {
namespace {

// Decodes leniently: a byte that starts no complete, well-formed sequence becomes U+FFFD, and
// decoding goes on. For the bytes C3 A9, the lead gives 3 and one continuation byte, so the code
// point is (3 << 6) | 0x29 = 0xE9.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        // extra must be tested first: -1 added to the unsigned i would slip past the bound. The
        // second test keeps a sequence cut off at the end of the text from being read beyond it.
        bool ok = extra >= 0 && i + extra < n;
        for (int k = 1; ok && k <= extra; ++k) {
            ok = (s[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // One byte only, not the length the lead byte promised, so that a good character after
            // a broken lead survives: C3 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The reverse of DecodeUtf8, used to hand SDL_ttf the text of one run. 0x20AC takes the three-byte
// branch and becomes E2 82 AC.
void AppendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The places where Wrap may break a line. A no-break space (U+00A0) is not among them, so it holds
// its neighbours together; line feeds never get here because Lay splits on them first.
bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

}  // namespace

// Owns its TTF_Font, so erasing a face from the cache closes the font, and pointers to it held
// elsewhere become invalid.
struct Fonts::Face {
    TTF_Font* font = nullptr;
    std::uint64_t lastLay = 0;  // the last layout that used it
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

struct Run {
    std::string text;
    TTF_Font* font = nullptr;
    // Measured from the left edge of the line, not of the picture; Render adds the shift for the
    // alignment.
    int x = 0;
};

struct Line {
    std::vector<Run> runs;
    int width = 0;
};

// The fonts here are borrowed from the Fonts cache. A later Lay may close them, so a layout has to
// be used up before the next one is made.
struct Fonts::Layout {
    TTF_Font* main = nullptr;
    TTF_Font* fallback = nullptr;
    std::vector<uint32_t> text;
    std::vector<TTF_Font*> fontOf;  // per code point
    std::vector<Line> lines;
    int width = 0, height = 0, lineStep = 0;

    // Splits [begin, end) into runs of one font; returns the width.
    int Build(size_t begin, size_t end, Line* line) const {
        // With line null this only measures, which is how Wrap tries out words. An empty range has
        // no runs and width 0.
        int width = 0;
        for (size_t i = begin; i < end;) {
            size_t j = i;
            Run run;
            run.font = fontOf[i];
            while (j < end && fontOf[j] == run.font) AppendUtf8(text[j++], run.text);
            int w = 0;
            TTF_SizeUTF8(run.font, run.text.c_str(), &w, nullptr);
            run.x = width;
            width += w;
            if (line) line->runs.push_back(std::move(run));
            i = j;
        }
        return width;
    }

    // Trailing spaces are dropped before measuring, so that centred and right-aligned lines are
    // placed by what is visible. An empty range still adds a line, which keeps the height of a
    // blank paragraph.
    void AddLine(size_t begin, size_t end) {
        while (end > begin && IsSpace(text[end - 1])) --end;
        Line line;
        line.width = Build(begin, end, &line);
        lines.push_back(std::move(line));
    }

    // Greedy wrapping, where [start, fitEnd) is the line so far. With words 40 wide, spaces 10 and
    // a wrapWidth of 100, two words fit (50 + 40 = 90) and fitWidth becomes 100 with the second
    // space; the third would need 140, so the line is closed and that word starts the next.
    void Wrap(size_t begin, size_t end, int wrapWidth) {
        size_t start = begin;
        size_t fitEnd = begin;  // end of the last token that fit on the current line
        int fitWidth = 0;       // the width of [start, fitEnd)
        size_t i = begin;
        while (i < end) {
            size_t wordEnd = i;
            while (wordEnd < end && !IsSpace(text[wordEnd])) ++wordEnd;
            size_t tokenEnd = wordEnd;
            while (tokenEnd < end && IsSpace(text[tokenEnd])) ++tokenEnd;
            // The line so far plus this word, measured a word at a time: measuring the whole
            // line again for every word made a long text's layout take seconds.
            if (fitWidth + Build(fitEnd, wordEnd, nullptr) <= wrapWidth) {
                // Only the word had to fit; the spaces after it count towards the next word's
                // place but may overrun the width, since AddLine trims them if the line ends here.
                fitWidth += Build(fitEnd, tokenEnd, nullptr);
                fitEnd = tokenEnd;
                i = tokenEnd;
                continue;
            }
            // The word did not fit behind others: close the line without it and try it again on an
            // empty one. Only a word that fails there too is cut below.
            if (fitEnd > start) {
                AddLine(start, fitEnd);
                start = fitEnd;
                fitWidth = 0;
                i = fitEnd;
                continue;
            }
            // A word wider than the line: as many characters as fit, at least one.
            size_t cut = start + 1;
            while (cut < wordEnd && Build(start, cut + 1, nullptr) <= wrapWidth) ++cut;
            AddLine(start, cut);
            start = fitEnd = i = cut;
            fitWidth = 0;
        }
        // An empty paragraph still gets its line, while a text whose last cut ended exactly at end
        // gets no extra blank one.
        if (start < end || start == begin) AddLine(start, end);
    }
};

Fonts::Fonts(FontFiles files) : files_(std::move(files)) {
    if (TTF_Init() != 0) vz::Log::Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

Fonts::~Fonts() {
    // The fonts must be closed while SDL_ttf is still running, and the member would otherwise be
    // destroyed only after TTF_Quit.
    faces_.clear();
    TTF_Quit();
}

// Returns the cached face or opens it, stamping it with the current layout either way. bold is
// part of the key because the style is set on the font itself, so the plain and the emboldened
// face cannot share one. The result is null for an empty path or a file that failed before, at
// whatever size.
Fonts::Face* Fonts::FaceFor(const std::string& path, int pixels, bool bold) {
    auto key = std::make_tuple(path, pixels, bold);
    if (auto found = faces_.find(key); found != faces_.end()) {
        found->second->lastLay = lays_;
        return found->second.get();
    }
    if (path.empty() || missing_.count(path)) return nullptr;
    // A face is opened per pixel size, and the sizes follow the window's: one a player keeps
    // reshaping would open faces without end (about 200 KB each). The one used longest ago
    // goes, never one the layout being made holds.
    if (faces_.size() >= kFacesKept) {
        auto oldest = std::min_element(
            faces_.begin(), faces_.end(),
            [](const auto& a, const auto& b) { return a.second->lastLay < b.second->lastLay; });
        // A face stamped by this very layout is spared: opening the fallback must not close the
        // main face that Lay has just fetched.
        if (oldest->second->lastLay < lays_) faces_.erase(oldest);
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (!font) {
        vz::Log::Error("cannot open font '" + path + "': " + TTF_GetError());
        missing_.insert(path);
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    auto face = std::make_unique<Face>();
    face->font = font;
    face->lastLay = lays_;
    return faces_.emplace(key, std::move(face)).first->second.get();
}

// Expects a fresh layout, since lines are appended to it. Returns false when neither face opens or
// when no line has any width, as with empty text or spaces alone.
bool Fonts::Lay(const std::string& utf8, const TextStyle& style, Layout& layout) {
    // Counted before the faces are fetched, so that their stamps equal lays_ and FaceFor can tell
    // them from older ones.
    ++lays_;
    const int pixels = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
    Face* main = FaceFor(style.bold ? files_.bold : files_.regular, pixels, false);
    // The fallback face has no bold file of its own; SDL_ttf emboldens it.
    Face* fallback = FaceFor(files_.fallback, pixels, style.bold);
    // Without the main face the fallback takes its place, and no second font is left to choose
    // from.
    if (!main) std::swap(main, fallback);
    if (!main) return false;
    layout.main = main->font;
    layout.fallback = fallback ? fallback->font : nullptr;

    layout.text = DecodeUtf8(utf8);
    layout.fontOf.resize(layout.text.size());
    for (size_t i = 0; i < layout.text.size(); ++i) {
        uint32_t cp = layout.text[i];
        // ASCII always stays in the main font, and so does a character that neither font has.
        bool useFallback = layout.fallback && cp > 0x7F &&
                           !TTF_GlyphIsProvided32(layout.main, cp) &&
                           TTF_GlyphIsProvided32(layout.fallback, cp);
        layout.fontOf[i] = useFallback ? layout.fallback : layout.main;
    }
    size_t paragraph = 0;
    // Runs one past the end so that the last paragraph is closed without a line feed. "ab\ncd"
    // gives [0, 2) at i = 2 and [3, 5) at i = 5; a text ending in a line feed gets an empty last
    // line.
    for (size_t i = 0; i <= layout.text.size(); ++i) {
        if (i < layout.text.size() && layout.text[i] != '\n') continue;
        size_t end = i;
        if (end > paragraph && layout.text[end - 1] == '\r') --end;
        if (style.wrapWidth > 0) {
            layout.Wrap(paragraph, end, style.wrapWidth);
        } else {
            layout.AddLine(paragraph, end);
        }
        paragraph = i + 1;
    }
    int widest = 0;
    for (const Line& line : layout.lines) widest = std::max(widest, line.width);
    if (widest == 0) return false;
    layout.width = style.wrapWidth > 0 ? style.wrapWidth : widest;
    layout.lineStep = std::max(
        1, static_cast<int>(std::lround(TTF_FontLineSkip(layout.main) * style.lineSpacing)));
    // The last line takes the font's full height instead of a step: three lines with a step of 40
    // and a height of 38 make 118.
    layout.height =
        layout.lineStep * static_cast<int>(layout.lines.size() - 1) + TTF_FontHeight(layout.main);
    return true;
}

Size Fonts::Measure(const std::string& utf8, const TextStyle& style) {
    Layout layout;
    if (!Lay(utf8, style, layout)) return {};
    return {layout.width, layout.height};
}

bool Fonts::Render(const std::string& utf8, const TextStyle& style, Image& out) {
    out = Image{};
    Layout layout;
    if (!Lay(utf8, style, layout)) return false;
    // A picture of text no screen shows whole would take gigabytes (a long line in a large
    // font): refused, as a picture that large is.
    constexpr int kMaxSide = 8192;
    // Checked before the pixels are allocated, which bounds them at 8192 x 8192 x 4 bytes, or 256
    // MiB.
    if (layout.width > kMaxSide || layout.height > kMaxSide) {
        vz::Log::Error(vz::Cat("text not drawn: it would be ", layout.width, "x", layout.height,
                               " px, more than ", kMaxSide, " a side"));
        return false;
    }
    out.width = layout.width;
    out.height = layout.height;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    const uint8_t r = ChannelByte(style.color.r), g = ChannelByte(style.color.g),
                  b = ChannelByte(style.color.b), a = ChannelByte(style.color.a);
    // The transparent pixels carry the colour too: textures are filtered linearly, and black ones
    // beside a glyph would darken its edges.
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = r;
        out.rgba[i + 1] = g;
        out.rgba[i + 2] = b;
        out.rgba[i + 3] = 0;
    }
    const int mainAscent = TTF_FontAscent(layout.main);
    // Just the alpha of the drawn glyphs is used below, as coverage; the style's colour is already
    // in the picture.
    const SDL_Color white{255, 255, 255, 255};
    for (size_t n = 0; n < layout.lines.size(); ++n) {
        const Line& line = layout.lines[n];
        // Negative when a line is wider than the picture, as a single character wider than
        // wrapWidth can be; the bounds checks below then clip it.
        int left = style.align == TextAlign::Left     ? 0
                   : style.align == TextAlign::Center ? (out.width - line.width) / 2
                                                      : out.width - line.width;
        const int top = static_cast<int>(n) * layout.lineStep;
        for (const Run& run : line.runs) {
            SDL_Surface* drawn = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white);
            // A run that cannot be drawn leaves a gap, and the rest of the text still appears.
            if (!drawn) continue;
            // One known 32-bit format puts the alpha in the top byte of each pixel value, where
            // the loop reads it.
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(drawn);
            if (!argb) continue;
            // Runs in another font sit on the same baseline.
            const int x0 = left + run.x;
            // With a main ascent of 30 and a run's ascent of 34, the run starts 4 rows above top;
            // on the first line those rows fall outside the picture and are skipped.
            const int y0 = top + mainAscent - TTF_FontAscent(run.font);
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                const int ty = y0 + y;
                if (ty < 0 || ty >= out.height) continue;
                const auto* row =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                      static_cast<size_t>(y) * argb->pitch);
                for (int x = 0; x < argb->w; ++x) {
                    const int tx = x0 + x;
                    if (tx < 0 || tx >= out.width) continue;
                    const uint32_t coverage = row[x] >> 24;
                    uint8_t& alpha = out.rgba[(static_cast<size_t>(ty) * out.width + tx) * 4 + 3];
                    // The larger value wins, so that where the boxes of two runs overlap, the
                    // empty part of one does not erase the other's glyph. Coverage 128 with a
                    // colour alpha of 128 gives 64.
                    alpha = std::max<uint8_t>(alpha, coverage * a / 255);
                }
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
        }
    }
    return true;
}

}  // namespace vz::backend
