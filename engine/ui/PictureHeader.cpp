// Picture headers: a PNG's IHDR, an SVG's root tag and its length attributes.
#include "engine/ui/PictureHeader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"

namespace vz {
namespace {

// Finds a picture's kind and size from the first bytes of its file, without decoding it.
// ReadPictureHeaderOf loads those bytes and hands them to ReadPictureHeader, which tries the PNG
// signature first and then looks for an SVG root tag. A PNG gives its size as two fixed fields; an
// SVG's comes from its width and height, with the viewBox filling in what they leave open. Each
// failure returns false with a reason in `why`, and the header's contents count only when the
// result is true.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The value of an attribute inside one tag's text, or false.
bool Attribute(std::string_view tag, std::string_view name, std::string& value) {
    size_t i = 0;
    // Each pass reads one whole name and its value, so "stroke-width" is not taken for "width",
    // nor is a "width=" inside another attribute's quotes. Names must match in case, and the first
    // match wins.
    while (i < tag.size()) {
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        const size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && !IsSpace(tag[i])) ++i;
        const std::string_view attr = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        // A word with no '=' after it has no value; it is dropped and the scan goes on from the
        // next word.
        if (i >= tag.size() || tag[i] != '=') {
            if (i == nameStart) ++i;
            continue;
        }
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size()) break;
        const char quote = tag[i];
        size_t end;
        if (quote == '"' || quote == '\'') {
            end = tag.find(quote, i + 1);
            // Without its closing quote the rest of the tag can't be split into attributes, so the
            // search gives up.
            if (end == std::string_view::npos) return false;
            if (attr == name) {
                value = tag.substr(i + 1, end - i - 1);
                return true;
            }
            i = end + 1;
        } else {
            end = i;
            while (end < tag.size() && !IsSpace(tag[end])) ++end;
            if (attr == name) {
                value = tag.substr(i, end - i);
                return true;
            }
            i = end;
        }
    }
    return false;
}

// An SVG length in pixels; false for relative (%) or unreadable lengths.
bool SvgLength(const std::string& text, float& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const float v = std::strtof(begin, &end);
    if (end == begin) return false;
    std::string unit(end);
    // Spaces go from the unit, so "10 mm" reads like "10mm": 10 * 96 / 25.4, about 37.8 px.
    unit.erase(std::remove_if(unit.begin(), unit.end(), IsSpace), unit.end());
    float scale;
    if (unit.empty() || unit == "px")
        scale = 1;
    else if (unit == "pt")
        scale = 96.0f / 72.0f;
    else if (unit == "pc")
        scale = 16;
    else if (unit == "mm")
        scale = 96.0f / 25.4f;
    else if (unit == "cm")
        scale = 96.0f / 2.54f;
    else if (unit == "in")
        scale = 96;
    else
        return false;
    out = v * scale;
    // Zero, negative and NaN lengths all fail this test. `out` has been written by then, so
    // callers must go by the result and not by the value.
    return out > 0;
}

// Where the root <svg> tag starts (at its '<'), or npos: the first "<svg" followed by a space
// or '>' in the first kPictureKindBytes, up to a NUL (the rasteriser reads its start as text).
size_t SvgTagStart(std::string_view head) {
    std::string_view kind = head.substr(0, kPictureKindBytes);
    kind = kind.substr(0, kind.find('\0'));
    for (size_t at = kind.find("<svg"); at != std::string_view::npos;
         at = kind.find("<svg", at + 4)) {
        // The next byte is read from `head`, not from the shorter `kind`, so a "<svg" that ends
        // right at the search limit is still recognised. A longer name that begins the same way is
        // passed over.
        const char next = at + 4 < head.size() ? head[at + 4] : '\0';
        if (next == '>' || IsSpace(next)) return at;
    }
    return std::string_view::npos;
}

bool SvgSize(std::string_view head, size_t at, float& width, float& height, std::string& why) {
    const size_t close = head.find('>', at);
    if (close == std::string_view::npos) {
        why = "the <svg> tag is not closed";
        return false;
    }
    // `close` lies past the four characters of "<svg", which hold no '>', so the length can't go
    // below zero.
    const std::string_view tag = head.substr(at + 4, close - at - 4);
    std::string w, h, box;
    float bw = 0, bh = 0;
    bool hasBox = false;
    if (Attribute(tag, "viewBox", box)) {
        // The four numbers may be parted by commas or spaces; strtof skips only white space, so
        // commas become spaces.
        std::replace(box.begin(), box.end(), ',', ' ');
        float v[4];
        const char* p = box.c_str();
        int n = 0;
        for (; n < 4; ++n) {
            char* end = nullptr;
            v[n] = std::strtof(p, &end);
            if (end == p) break;
            p = end;
        }
        // n is tested first because v[2] and v[3] are set only when all four numbers were read.
        hasBox = n == 4 && v[2] > 0 && v[3] > 0;
        bw = hasBox ? v[2] : 0;
        bh = hasBox ? v[3] : 0;
    }
    float fw = 0, fh = 0;
    // A width such as "100%" fails in SvgLength and counts as not given, which leaves the size to
    // the viewBox.
    const bool hasW = Attribute(tag, "width", w) && SvgLength(w, fw);
    const bool hasH = Attribute(tag, "height", h) && SvgLength(h, fh);
    if (hasW && hasH) {
        width = fw;
        height = fh;
    } else if (hasBox) {
        // One given length keeps the viewBox's aspect.
        width = hasW ? fw : hasH ? fh * bw / bh : bw;
        // For a viewBox 200 by 100 and only height="50", the width becomes 50 * 200 / 100 = 100
        // and the height stays 50.
        height = hasH ? fh : hasW ? fw * bh / bw : bh;
    } else {
        why = "the <svg> tag has neither width and height nor a viewBox";
        return false;
    }
    return true;
}

// The caller must make sure that four bytes exist from `at`. Each goes through uint8_t first,
// because a char above 127 may be negative and its sign bits would spill over the higher bytes.
std::uint32_t BigEndian(std::string_view s, size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) |
           (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

}  // namespace

bool ReadPictureHeader(std::string_view head, PictureHeader& header, std::string& why) {
    // Cutting here gives a caller who passes a whole file the same answer as ReadPictureHeaderOf.
    head = head.substr(0, kPictureHeaderBytes);
    constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    if (head.substr(0, kPng.size()) == kPng) {
        // 24 bytes cover the 8 of the signature, 4 of chunk length, 4 of chunk name, then width at
        // 16 and height at 20, so both BigEndian reads stay inside.
        if (head.size() < 24 || head.substr(12, 4) != "IHDR") {
            why = "broken PNG header";
            return false;
        }
        header = {PictureKind::Png, float(BigEndian(head, 16)), float(BigEndian(head, 20))};
        if (header.width <= 0 || header.height <= 0) {
            why = "PNG of no size";
            return false;
        }
    } else if (const size_t at = SvgTagStart(head); at != std::string_view::npos) {
        header.kind = PictureKind::Svg;
        if (!SvgSize(head, at, header.width, header.height, why)) return false;
    } else {
        why = "neither a PNG nor an SVG picture (no <svg> tag in its first 4 KB)";
        return false;
    }
    // Written so that NaN fails too.
    if (!(header.width <= kMaxPictureSide && header.height <= kMaxPictureSide)) {
        // Infinite sizes end here as well, since strtof accepts "inf" as a number.
        why = Cat("a picture of ", header.width, " x ", header.height, " px is larger than ",
                  kMaxPictureSide, " px a side");
        return false;
    }
    return true;
}

bool ReadPictureHeaderOf(const std::string& file, PictureHeader& header, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot open it";
        return false;
    }
    std::string head(kPictureHeaderBytes, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    // A file shorter than the buffer is no error: only the bytes really read are kept, so the zero
    // filling is not taken for content. An empty file then fails as neither kind of picture.
    head.resize(size_t(in.gcount()));
    return ReadPictureHeader(head, header, why);
}

}  // namespace vz
