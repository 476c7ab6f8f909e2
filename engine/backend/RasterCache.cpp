// Raster files: a small header (magic, width, height, a checksum of the pixels) and the RGBA
// pixels as they are in memory. Raw rather than compressed, since reading them must be far
// cheaper than rasterising again; checked as they are read, since a damaged file would
// otherwise be drawn as noise at every start.
#include "engine/backend/RasterCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PlainFile.h"

namespace vz::backend {
namespace {

// The third kind of file: the first had no checksum and the second summed eight bytes at a
// time; either is not found (made again) at all.
constexpr char kMagic[8] = {'V', 'Z', 'R', 'A', 'S', 'T', '3', '\n'};
// No picture of ours is rasterised larger than this a side.
constexpr std::uint32_t kMaxCachedSide = 4096;

struct Header {
    char magic[8];
    std::uint32_t width, height;
    std::uint64_t checksum;  // PixelSum of the pixels
};

// A running checksum of the pixels, a pixel (four bytes) at a time: a band of rows is always
// whole pixels, so the sum comes out the same however the rows are split into bands (a word of
// eight bytes would straddle two bands wherever a row's bytes are not a multiple of eight).
// Fast enough to read beside a band at a time: a few ms for a 1080x1920 background.
std::uint64_t PixelSum(std::uint64_t sum, const std::uint8_t* bytes, size_t count) {
    for (size_t i = 0; i + 4 <= count; i += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, bytes + i, 4);
        sum = (sum ^ pixel) * 0x9E3779B97F4A7C15ull;
        sum ^= sum >> 29;
    }
    return sum;
}
constexpr std::uint64_t kSumStart = 0x243F6A8885A308D3ull;

// A sound header: ours, and of a size no picture of ours passes.
bool ReadHeader(std::FILE* file, Header& header) {
    return std::fread(&header, sizeof header, 1, file) == 1 &&
           std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.width > 0 &&
           header.height > 0 && header.width <= kMaxCachedSide && header.height <= kMaxCachedSide;
}

}  // namespace

RasterCache::RasterCache(std::string folder, std::uintmax_t limitBytes)
    : folder_(std::move(folder)) {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    Trim(limitBytes);
}

void RasterCache::Trim(std::uintmax_t limitBytes) const {
    // Every window size the game was drawn at adds rasters; the oldest go first, down to half
    // the limit so that trimming is rare.
    namespace fs = std::filesystem;
    struct Kept {
        fs::path path;
        fs::file_time_type time;
        std::uintmax_t bytes;
    };
    std::vector<Kept> files;
    std::uintmax_t total = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() != ".rgba") continue;
        std::error_code e;
        const auto bytes = it->file_size(e);
        const auto time = it->last_write_time(e);
        if (e) continue;
        files.push_back({it->path(), time, bytes});
        total += bytes;
    }
    if (total <= limitBytes) return;
    std::sort(files.begin(), files.end(),
              [](const Kept& a, const Kept& b) { return a.time < b.time; });
    for (const Kept& f : files) {
        if (total <= limitBytes / 2) break;
        std::error_code e;
        if (fs::remove(f.path, e)) total -= f.bytes;
    }
}

std::string RasterCache::DefaultFolder(const std::string& app) {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::string(xdg) + "/" + app + "/rasters";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/" + app + "/rasters";
    return "";
}

std::uint64_t RasterCache::KeyOf(const std::string& bytes) {
    // FNV-1a over the content and its length.
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash ^ (bytes.size() * 0x9E3779B97F4A7C15ull);
}

std::string RasterCache::FileFor(std::uint64_t key, int width, int height) const {
    char name[64];
    std::snprintf(name, sizeof name, "/%016llx-%dx%d.rgba", static_cast<unsigned long long>(key),
                  width, height);
    return folder_ + name;
}

bool RasterCache::Has(std::uint64_t key, int width, int height, Size* pixels) const {
    Rows rows(*this, key, width, height);
    if (!rows.ok()) return false;
    // Read through once, so that a damaged one is found here, on the worker that asks, and
    // made again, rather than in the frame that draws it.
    std::vector<std::uint8_t> band(size_t(rows.width()) * 4 * 64);
    for (int left = rows.height(); left > 0; left -= 64)
        if (!rows.Read(band.data(), std::min(left, 64))) return false;
    std::error_code error;
    // A file cut short is no raster; one whole but broken inside is found out when read.
    const std::uintmax_t bytes = std::filesystem::file_size(FileFor(key, width, height), error);
    if (error ||
        bytes != sizeof(Header) + std::uintmax_t(rows.width()) * std::uintmax_t(rows.height()) * 4)
        return false;
    if (pixels) *pixels = {rows.width(), rows.height()};
    return true;
}

RasterCache::Rows::Rows(const RasterCache& cache, std::uint64_t key, int width, int height) {
    if (cache.folder_.empty() || width <= 0 || height <= 0) return;
    // Nothing put in a raster's place (a FIFO) may hold up the worker or the frame that reads.
    std::string why;
    const int fd = OpenRegularFile(cache.FileFor(key, width, height), why);
    file_ = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!file_) {
        if (fd >= 0) ::close(fd);
        return;
    }
    Header header{};
    if (!ReadHeader(file_, header)) {
        std::fclose(file_);
        file_ = nullptr;
        return;
    }
    width_ = int(header.width);
    height_ = rowsLeft_ = int(header.height);
    expected_ = header.checksum;
    sum_ = kSumStart;
    path_ = cache.FileFor(key, width, height);
}

RasterCache::Rows::~Rows() {
    if (file_) std::fclose(file_);
}

bool RasterCache::Rows::Read(std::uint8_t* into, int count) {
    if (!file_ || count <= 0 || count > rowsLeft_) return false;
    const size_t bytes = size_t(width_) * size_t(count) * 4;
    // A short file (a broken write, a full disk) is no raster.
    if (std::fread(into, 1, bytes, file_) != bytes) return false;
    rowsLeft_ -= count;
    sum_ = PixelSum(sum_, into, bytes);
    if (rowsLeft_ == 0 && sum_ != expected_) {
        // Damaged on disk: gone, so the next asking makes it again.
        Log::Error(Cat("raster cache: ", path_,
                       " is damaged (its pixels do not match their "
                       "checksum); removed, to be made again"));
        std::fclose(file_);
        file_ = nullptr;
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        return false;
    }
    return true;
}

std::shared_ptr<Image> RasterCache::Find(std::uint64_t key, int width, int height) const {
    Rows rows(*this, key, width, height);
    if (!rows.ok()) return nullptr;
    auto image = std::make_shared<Image>();
    image->width = rows.width();
    image->height = rows.height();
    image->rgba.resize(size_t(image->width) * size_t(image->height) * 4);
    return rows.Read(image->rgba.data(), image->height) ? image : nullptr;
}

void RasterCache::Store(std::uint64_t key, int width, int height, const Image& image) const {
    if (folder_.empty() || image.rgba.size() != size_t(image.width) * image.height * 4) return;
    static std::atomic<unsigned> serial{0};
    const std::string target = FileFor(key, width, height);
    const std::string temporary =
        target + "." + std::to_string(getpid()) + "." + std::to_string(serial++) + ".tmp";
    // Made exclusively, never through a link planted under the name.
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file) {
        if (fd >= 0) ::close(fd);
        return;
    }
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.width = std::uint32_t(image.width);
    header.height = std::uint32_t(image.height);
    header.checksum = PixelSum(kSumStart, image.rgba.data(), image.rgba.size());
    const bool written =
        std::fwrite(&header, sizeof header, 1, file) == 1 &&
        std::fwrite(image.rgba.data(), 1, image.rgba.size(), file) == image.rgba.size();
    const bool closed = std::fclose(file) == 0;
    std::error_code ignored;
    if (written && closed)
        std::filesystem::rename(temporary, target, ignored);
    else
        std::filesystem::remove(temporary, ignored);
}

}  // namespace vz::backend
