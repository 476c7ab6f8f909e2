// Texture2D: picture sizes read from file headers (no decoding, so loading works headless),
// server textures made on first draw, and the "texture" resource loader.
#include "engine/ui/Texture2D.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/PlainFile.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace vz {
namespace {

std::string ReadHead(const std::string& file, size_t bytes, bool& ok) {
    std::string why;
    ok = IsRegularFile(file, why);
    if (!ok) return {};
    std::ifstream in(file, std::ios::binary);
    ok = bool(in);
    if (!ok) return {};
    std::string head(bytes, '\0');
    in.read(head.data(), std::streamsize(bytes));
    head.resize(size_t(in.gcount()));
    return head;
}

// The value of an attribute inside one tag's text, or false.
bool Attribute(const std::string& tag, const std::string& name, std::string& value) {
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        const size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && !std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        const std::string attr = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') {
            if (i == nameStart) ++i;
            continue;
        }
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size()) break;
        const char quote = tag[i];
        size_t end;
        if (quote == '"' || quote == '\'') {
            end = tag.find(quote, i + 1);
            if (end == std::string::npos) return false;
            if (attr == name) {
                value = tag.substr(i + 1, end - i - 1);
                return true;
            }
            i = end + 1;
        } else {
            end = i;
            while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end]))) ++end;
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
    unit.erase(std::remove_if(unit.begin(), unit.end(),
                              [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
               unit.end());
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
    return out > 0;
}

bool SvgSize(const std::string& head, float& width, float& height, std::string& error) {
    size_t at = 0;
    for (;;) {
        at = head.find("<svg", at);
        if (at == std::string::npos) {
            error = "no <svg> tag";
            return false;
        }
        const char next = at + 4 < head.size() ? head[at + 4] : '\0';
        if (next == '>' || std::isspace(static_cast<unsigned char>(next))) break;
        at += 4;
    }
    const size_t close = head.find('>', at);
    if (close == std::string::npos) {
        error = "the <svg> tag is not closed";
        return false;
    }
    const std::string tag = head.substr(at + 4, close - at - 4);
    std::string w, h, box;
    float bw = 0, bh = 0;
    bool hasBox = false;
    if (Attribute(tag, "viewBox", box)) {
        for (char& c : box) {
            if (c == ',') c = ' ';
        }
        float v[4];
        const char* p = box.c_str();
        int n = 0;
        for (; n < 4; ++n) {
            char* end = nullptr;
            v[n] = std::strtof(p, &end);
            if (end == p) break;
            p = end;
        }
        hasBox = n == 4 && v[2] > 0 && v[3] > 0;
        bw = hasBox ? v[2] : 0;
        bh = hasBox ? v[3] : 0;
    }
    float fw = 0, fh = 0;
    const bool hasW = Attribute(tag, "width", w) && SvgLength(w, fw);
    const bool hasH = Attribute(tag, "height", h) && SvgLength(h, fh);
    if (hasW && hasH) {
        width = fw;
        height = fh;
    } else if (hasBox) {
        // One given length keeps the viewBox's aspect.
        width = hasW ? fw : hasH ? fh * bw / bh : bw;
        height = hasH ? fh : hasW ? fw * bh / bw : bh;
    } else {
        error = "the <svg> tag has neither width and height nor a viewBox";
        return false;
    }
    return true;
}

std::uint32_t BigEndian(const std::string& s, size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) |
           (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

bool EndsWith(const std::string& s, const char* suffix) {
    const std::string x(suffix);
    if (s.size() < x.size()) return false;
    return std::equal(x.rbegin(), x.rend(), s.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

const bool kTextureRegistered = [] {
    Resources::RegisterLoader<Texture2D>(
        "texture", [](const ResourceRequest& request, std::string& error) {
            const std::string file = Resources::FindFile(request.base, {".png", ".svg"});
            if (file.empty()) return std::shared_ptr<Texture2D>();
            float w = 0, h = 0;
            if (!Texture2D::ReadPictureSize(file, w, h, error)) return std::shared_ptr<Texture2D>();
            auto texture = Texture2D::FromFile(file, int(std::lround(w)), int(std::lround(h)));
            texture->path = request.path;
            return texture;
        });
    return true;
}();

}  // namespace

namespace {
bool ReadHeaderSize(const std::string& file, float& width, float& height, std::string& error);
}

bool Texture2D::ReadPictureSize(const std::string& file, float& width, float& height,
                                std::string& error) {
    if (!ReadHeaderSize(file, width, height, error)) return false;
    // Written so that NaN fails too.
    if (!(width <= kMaxPictureSide && height <= kMaxPictureSide)) {
        error = Cat(file, ": a picture of ", width, " x ", height, " px is larger than ",
                    kMaxPictureSide, " px a side");
        return false;
    }
    return true;
}

namespace {
bool ReadHeaderSize(const std::string& file, float& width, float& height, std::string& error) {
    bool ok = false;
    const std::string head = ReadHead(file, EndsWith(file, ".svg") ? 64 * 1024 : 64, ok);
    if (!ok) {
        error = "cannot open " + file;
        return false;
    }
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    if (head.size() >= 24 && head.compare(0, 8, std::string(kPng, 8)) == 0) {
        if (head.compare(12, 4, "IHDR") != 0) {
            error = file + ": broken PNG header";
            return false;
        }
        width = float(BigEndian(head, 16));
        height = float(BigEndian(head, 20));
        if (width <= 0 || height <= 0) {
            error = file + ": PNG of no size";
            return false;
        }
        return true;
    }
    if (EndsWith(file, ".svg")) {
        if (!SvgSize(head, width, height, error)) {
            error = file + ": " + error;
            return false;
        }
        return true;
    }
    error = file + ": neither a PNG nor an SVG picture";
    return false;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::FromFile(std::string file, int width, int height) {
    std::shared_ptr<Texture2D> t(new Texture2D());
    t->file_ = std::move(file);
    t->width_ = std::max(width, 1);
    t->height_ = std::max(height, 1);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, PixelFormat format,
                                                 std::vector<std::uint8_t> pixels) {
    const size_t want = size_t(std::max(width, 0)) * size_t(std::max(height, 0)) *
                        (format == PixelFormat::Rgb8 ? 3 : 4);
    if (width <= 0 || height <= 0 || pixels.size() != want) {
        Log::Error(Cat("texture of ", width, "x", height, " given ", pixels.size(),
                       " bytes of pixels, not ", want));
        return nullptr;
    }
    std::shared_ptr<Texture2D> t(new Texture2D());
    t->width_ = width;
    t->height_ = height;
    t->format_ = format;
    t->pixels_ = std::move(pixels);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::CaptureScreen() {
    if (!RenderServer::Installed()) {
        Log::Error("screen capture: nothing draws in this run");
        return nullptr;
    }
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    if (!RenderServer::Current().ReadFrameRgb(rgb, w, h)) {
        Log::Error("screen capture: the frame could not be read");
        return nullptr;
    }
    return FromPixels(w, h, PixelFormat::Rgb8, std::move(rgb));
}

Texture2D::~Texture2D() {
    // An id from an earlier server means nothing to the current one.
    if (id_ && !isPicture() && serial_ == RenderServer::Generation())
        RenderServer::Current().DestroyTexture(id_);
}

void Texture2D::SetPixels(std::vector<std::uint8_t> pixels) {
    if (isPicture() || pixels.size() != pixels_.size()) {
        Log::Error(Cat("texture pixels of ", pixels.size(), " bytes do not fit a ", width_, "x",
                       height_, " texture"));
        return;
    }
    pixels_ = std::move(pixels);
    dirty_ = true;
}

TextureId Texture2D::Realise(RenderServer& server, int pixelWidth, int pixelHeight) {
    const std::uint64_t serial = RenderServer::Generation();
    if (isPicture()) {
        const std::uint64_t epoch = server.PictureEpoch();
        if (id_ && serial_ == serial && epoch_ == epoch && askedWidth_ == pixelWidth &&
            askedHeight_ == pixelHeight) {
            return id_;
        }
        id_ = server.LoadPicture(file_, std::max(pixelWidth, 1), std::max(pixelHeight, 1));
        serial_ = serial;
        epoch_ = epoch;
        askedWidth_ = pixelWidth;
        askedHeight_ = pixelHeight;
        return id_;
    }
    if (!id_ || serial_ != serial) {
        id_ = server.CreateTexture(width_, height_, format_, pixels_.data());
        serial_ = serial;
        dirty_ = false;
    } else if (dirty_) {
        server.UpdateTexture(id_, format_, pixels_.data());
        dirty_ = false;
    }
    return id_;
}

}  // namespace vz
