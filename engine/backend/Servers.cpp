// Drawing, sound and clipboard seams over the SDL layer.
#include "engine/backend/Servers.h"

#include <strings.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"

namespace vz::backend {

namespace {
// Frames a scene draws before what it asked for so far is written down for next time (what
// it asks for later is written with the next scene's), and before the old scene's pictures
// it neither drew nor showed last time are dropped.
constexpr std::uint64_t kWriteAfterFrames = 10;
constexpr std::uint64_t kDropAfterFrames = kWriteAfterFrames;
// What a scene draws in its first second is held ready for its next visit; what it draws only
// later (a dialog a tap opens, a hint) is read from the disk cache when it comes.
constexpr std::uint64_t kEarlyFrames = 60;
// A size of a picture not drawn for this long, while a larger one was, is not coming back soon.
constexpr std::uint64_t kOutgrownFrames = 60;
// A picture shown only later but smaller than this part of the output is held ahead all the
// same: read from disk when it comes (a hint, an icon a timer changes, a bowl that grows), it
// would cost allocations in a frame of play to spare a little. Dialogs and panels cover half
// the screen.
constexpr std::int64_t kHeldWhenSmallerThanOutputBy = 4;
// A picture as large as this part of the output or more (a scene's background) is only made
// ready on disk, even when the scene shows it from its start, and read into its texture in the
// scene's first frame: held ahead, it would sit beside the pictures of the scene still showing
// (the loading scene's own background), at the highest memory of the whole game, to spare a
// few milliseconds of the change. Up to what a first frame can read and upload well inside a
// scene change (about 5 ms for the 2.8 MB of a background at 540x960 on llvmpipe); a larger
// one (11.5 MB at 1080x1920, 15 to 20 ms) is held ahead as before.
constexpr std::int64_t kReadAtFirstDrawFromOutputBy = 2;
constexpr std::int64_t kReadAtFirstDrawAtMostBytes = std::int64_t{4} << 20;
// Time each frame may spend uploading prepared pictures.
constexpr auto kUploadBudget = std::chrono::milliseconds(3);
constexpr const char* kManifestFile = "/scenes.json";

bool IsRasterFile(const std::string& file) {
    return file.size() >= 4 && strcasecmp(file.c_str() + file.size() - 4, ".png") == 0;
}

// Whether a picture is of one colour throughout, so that a few pixels of it stretched draw the
// same; fed its rows top first, a band at a time. Its last row and column may be only partly
// covered, where a side of the raster was rounded up from a fraction of a pixel (a full-window
// cover rasterised a little smaller than its own size): the same colour, fainter. Drawn
// stretched from a few pixels the picture then covers its rect wholly, as it means to.
class FlatCheck {
  public:
    FlatCheck(int width, int height) : w_(size_t(width)), h_(size_t(height)) {}

    void Rows(const std::uint8_t* rgba, int y, int count) {
        if (y == 0 && count > 0) std::memcpy(first_.data(), rgba, 4);
        for (size_t row = 0; flat_ && row < size_t(count); ++row) {
            const std::uint8_t* line = rgba + row * w_ * 4;
            for (size_t x = 0; flat_ && x < w_; ++x)
                flat_ = Matches(line + x * 4, x + 1 == w_ || size_t(y) + row + 1 == h_);
        }
    }
    bool flat() const { return flat_; }
    const std::uint8_t* colour() const { return first_.data(); }

  private:
    bool Matches(const std::uint8_t* px, bool edge) const {
        if (std::memcmp(px, first_.data(), 4) == 0) return true;
        if (!edge) return false;
        // An edge pixel: fainter, and its colour within what rounding its coverage to a byte
        // can do to it (more, the fainter it is).
        if (px[3] > first_[3]) return false;
        if (px[3] == 0) return true;
        const int slack = 2 + 128 / px[3];
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(px[c]) - int(first_[c])) > slack) return false;
        return true;
    }

    size_t w_, h_;
    std::array<std::uint8_t, 4> first_{};
    bool flat_ = true;
};

// Whether a raster stored on disk is of one colour, and which: read through only while it is,
// so most pictures are told apart by their first rows; a flat one (a cover, a dim layer) is read
// once more, and never made into a full texture.
bool StoredFlat(const RasterCache& disk, const ImageLoader::StoredRaster& stored,
                std::array<std::uint8_t, 4>& colour) {
    RasterCache::Rows rows(disk, stored.key, stored.rasterWidth, stored.rasterHeight);
    if (!rows.ok() || rows.width() != stored.width || rows.height() != stored.height) return false;
    constexpr size_t kBandBytes = size_t{64} << 10;
    const int bandRows =
        int(std::clamp<size_t>(kBandBytes / (size_t(stored.width) * 4), 1, size_t(stored.height)));
    std::vector<std::uint8_t> band(size_t(stored.width) * size_t(bandRows) * 4);
    FlatCheck flat(stored.width, stored.height);
    for (int y = 0; y < stored.height && flat.flat(); y += bandRows) {
        const int count = std::min(bandRows, stored.height - y);
        if (!rows.Read(band.data(), count)) return false;
        flat.Rows(band.data(), y, count);
    }
    if (flat.flat()) std::memcpy(colour.data(), flat.colour(), 4);
    return flat.flat();
}

// Only a picture larger than its stand-in is worth standing in for.
bool WorthFlattening(int width, int height, size_t morePixelsThan) {
    return size_t(width) * size_t(height) > morePixelsThan;
}

// The first entry for `file` in a list of entries ordered by file first, or the list's end.
template <class List>
auto FirstEntry(const List& list, std::string_view file) {
    auto it = list.lower_bound(file);
    return it != list.end() && it->file == file ? it : list.end();
}

// A raster between the wanted width and twice it looks right under the GPU's filtering.
bool Serves(int rasterWidth, int wanted) {
    return rasterWidth >= wanted && rasterWidth <= wanted * 2;
}
}  // namespace

SdlRenderServer::SdlRenderServer(Device& device, std::string rasterCacheFolder, int workers)
    : device_(device), disk_(std::move(rasterCacheFolder)) {
    images_.SetDiskCache(&disk_);
    // Pictures retired mid-scene (a size outgrown) allocate nothing in the frame they go.
    retired_.reserve(64);
    if (workers > 0) workers_ = std::make_unique<PictureWorkers>(&disk_, workers);
}

SdlRenderServer::~SdlRenderServer() {
    EndRecording();
    if (recordChanged_) WriteManifests();
    workers_.reset();
    EndOfFrame();
    for (auto& [file, p] : pictures_) {
        for (const Raster& r : p.sizes) device_.DestroyTexture(r.texture);
    }
}

void SdlRenderServer::EndOfFrame() {
    for (vz::TextureId t : retired_) device_.DestroyTexture(t);
    retired_.clear();
    if (trimAfterDrop_) {
        trimAfterDrop_ = false;
#ifdef __GLIBC__
        // The old scene's objects, pictures and sounds leave holes all through the heap, which
        // glibc only gives back to the system from its top; after a scene change they are
        // many megabytes, and the next scene fills them again only in part.
        malloc_trim(0);
#endif
    }
    // Not before the old scene's pictures have gone: the next scene's would otherwise come on
    // top of both the old scene's and this one's.
    if (!preparing_.empty() && !dropAt_) {
        for (const auto& [key, readiness] : preparing_) StartPreparing(key, readiness);
        preparing_.clear();
    }
    // A pause is the time for the driver's first meeting with each kind of draw, too.
    if (warmingUp_ && !coming_.empty()) warmingUp_ = device_.WarmUpStep();
    if (workers_) {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < kUploadBudget) {
            auto jobs = workers_->TakeFinished(1);
            if (jobs.empty()) break;
            Adopt(pictures_[jobs.front()->file], jobs.front()->result, true);
        }
    }
    ++frame_;
    if (frame_ % kOutgrownFrames == 0) DropOutgrownSizes();
    if (recordChanged_ && frame_ >= writeAt_) {
        recordChanged_ = false;
        writeAt_ = std::numeric_limits<std::uint64_t>::max();  // no file written mid-scene
        WriteManifests();
    }
    if (dropAt_ && frame_ >= dropAt_) DropOldPictures();
}

void SdlRenderServer::DropOldPictures() {
    dropAt_ = 0;
    trimAfterDrop_ = true;
    for (auto& [file, p] : pictures_) {
        // Shown later in the scene last time, or seen in its file: prepared for it, so kept;
        // or made ready for a scene still to come.
        if (shownLastTime_.count(file) || Coming(file)) continue;
        for (auto it = p.sizes.begin(); it != p.sizes.end();) {
            if (it->lastFrame < sceneFirstFrame_) {
                Retire(it, p);
            } else {
                ++it;
            }
        }
    }
}

void SdlRenderServer::DropOutgrownSizes() {
    const std::uint64_t recent = frame_ > kOutgrownFrames ? frame_ - kOutgrownFrames : 0;
    for (auto& [file, p] : pictures_) {
        if (p.sizes.size() < 2) continue;
        int widest = 0;
        for (const Raster& r : p.sizes)
            if (r.lastFrame >= recent) widest = std::max(widest, r.width);
        for (auto it = p.sizes.begin(); it != p.sizes.end();) {
            if (it->width < widest && it->lastFrame < recent) {
                Retire(it, p);
            } else {
                ++it;
            }
        }
    }
}

size_t SdlRenderServer::HeldBytes() const {
    size_t bytes = 0;
    for (const auto& [file, p] : pictures_) {
        for (const Raster& r : p.sizes) {
            const Size s = device_.TextureSize(r.texture);
            bytes += size_t(s.width) * size_t(s.height) * 4;
        }
    }
    return bytes;
}

void SdlRenderServer::Retire(std::vector<Raster>::iterator raster, Picture& p) {
    retired_.push_back(raster->texture);
    p.sizes.erase(raster);
    ++epoch_;  // holders of the old id must ask again
}

void SdlRenderServer::EndRecording() {
    if (recording_.empty()) return;
    for (const Asked& asked : manifests_[recording_]) {
        if (asked.late == asked.drawnEarly) {
            asked.late = !asked.drawnEarly;
            recordChanged_ = true;
        }
        asked.drawnEarly = false;
    }
}

void SdlRenderServer::SceneStarted(const std::string& scene) {
    EndRecording();
    sceneFirstFrame_ = frame_;
    recording_ = ManifestKey(scene);
    // Written a few frames in, away from the frame of the change, with what the scene before
    // asked for after its own first frames.
    writeAt_ = frame_ + kWriteAfterFrames;
    ReadManifests();
    // Added to, not made anew: a visit asks again for what the last one did, and finding it
    // recorded allocates nothing.
    const bool seenBefore = !manifests_[recording_].empty();
    shownLastTime_ = ShownFromStart(recording_);
    coming_.erase(recording_);
    // A scene not seen before is watched for a few frames first, so that a picture both scenes
    // show is not dropped and made again (its file does not tell of pictures made at run time).
    if (!seenBefore) {
        dropAt_ = frame_ + kDropAfterFrames;
        return;
    }
    // One seen before says what it shows: whatever else the old scene held goes before this
    // one draws its first frame and makes its own pictures on top of the old ones. The old
    // scene's last frame is presented, so nothing queued still uses them.
    DropOldPictures();
    for (vz::TextureId t : retired_) device_.DestroyTexture(t);
    if (!retired_.empty()) device_.LetGoOfDestroyedTextures();
    retired_.clear();
}

bool SdlRenderServer::Coming(const std::string& file) const {
    return std::any_of(coming_.begin(), coming_.end(),
                       [&](const auto& scene) { return scene.second.count(file) > 0; });
}

void SdlRenderServer::PrepareScene(const std::string& scene,
                                   const std::vector<vz::PictureRequest>& foreseen,
                                   vz::PictureReadiness readiness) {
    if (!workers_) return;
    const std::string key = ManifestKey(scene);
    auto& seen = foreseen_[key];
    seen.clear();
    for (const vz::PictureRequest& r : foreseen)
        seen.insert(
            {r.file, std::max(r.width, 1), std::max(r.height, 1), !r.shown, false, r.atTap});
    // Started once the asking scene has presented its first frame, which the workers would
    // otherwise slow down on a machine with few cores.
    auto same = [&](const auto& queued) { return queued.first == key; };
    if (std::none_of(preparing_.begin(), preparing_.end(), same))
        preparing_.emplace_back(key, readiness);
}

std::set<std::string> SdlRenderServer::ShownFromStart(const std::string& key) const {
    // The record comes first: it knows what the scene's own scripts show and hide as it
    // starts (a dialog only a new player sees), which its file cannot tell.
    std::set<std::string> shown;
    const Size output = device_.OutputSize();
    const std::int64_t smallPixels =
        std::int64_t(output.width) * output.height / kHeldWhenSmallerThanOutputBy;
    // Each file's entries come in order of width: a picture shown only later counts by the
    // largest size it was asked at.
    auto add = [&](const std::set<Asked, std::less<>>& asked, const auto& skip) {
        for (auto it = asked.begin(); it != asked.end(); ++it) {
            if (skip(it->file)) continue;
            const bool largest = std::next(it) == asked.end() || std::next(it)->file != it->file;
            const bool small = std::int64_t(it->width) * it->height < smallPixels;
            if (!it->late || (largest && small && !it->atTap)) shown.insert(it->file);
        }
    };
    // What only a tap brings is read when it comes, whatever the last visit did with it.
    const auto file = foreseen_.find(key);
    auto atTap = [&](const std::string& f) {
        if (file == foreseen_.end()) return false;
        auto it = FirstEntry(file->second, f);
        return it != file->second.end() && it->atTap;
    };
    auto record = manifests_.find(key);
    if (record != manifests_.end()) add(record->second, atTap);
    if (file != foreseen_.end()) {
        add(file->second, [&](const std::string& f) {
            return record != manifests_.end() &&
                   FirstEntry(record->second, f) != record->second.end();
        });
    }
    return shown;
}

void SdlRenderServer::StartPreparing(const std::string& key, vz::PictureReadiness readiness) {
    ReadManifests();
    // What earlier visits asked for and what the file shows.
    std::set<Asked, std::less<>> wanted = foreseen_[key];
    if (auto found = manifests_.find(key); found != manifests_.end())
        wanted.insert(found->second.begin(), found->second.end());
    // Held ahead, a picture the scene shows from its start, unless its first frame is to read
    // it; any other is only made sure of on disk.
    const std::set<std::string> early =
        readiness == vz::PictureReadiness::Uploaded ? ShownFromStart(key) : std::set<std::string>{};
    const Size output = device_.OutputSize();
    const std::int64_t largePixels =
        std::int64_t(output.width) * output.height / kReadAtFirstDrawFromOutputBy;
    // The largest first, one size a file: a picture that grows in (a pop, a bounce) is made at
    // the size it settles at, not the first small size its tween asks for.
    const std::string* last = nullptr;
    for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) {
        const Asked& asked = *it;
        if (last && *last == asked.file) continue;
        last = &asked.file;
        Picture& p = pictures_[asked.file];
        if (p.failed || workers_->Has(asked.file)) continue;
        const bool ready = std::any_of(p.sizes.begin(), p.sizes.end(),
                                       [&](const Raster& r) { return Covers(p, r, asked.width); });
        const std::int64_t pixels = std::int64_t(asked.width) * asked.height;
        const bool readFirst = pixels >= largePixels && pixels * 4 <= kReadAtFirstDrawAtMostBytes;
        if (!early.count(asked.file) || readFirst) {
            auto& size = onDisk_[asked.file];
            if (asked.width > size.first) size = {asked.width, asked.height};
            if (!ready)
                workers_->Submit(asked.file, asked.width, asked.height,
                                 ImageLoader::Wanted::OnDisk);
            continue;
        }
        coming_[key].insert(asked.file);
        if (!ready) workers_->Submit(asked.file, asked.width, asked.height);
    }
}

void SdlRenderServer::Record(const std::string& file, int width, int height) {
    // A size another one recorded would serve is left out, so a picture that a tween scales
    // every frame adds a few sizes rather than one a frame, and a frame that asks for nothing
    // new allocates nothing.
    const bool early = frame_ - sceneFirstFrame_ < kEarlyFrames;
    auto& record = manifests_[recording_];
    for (auto it = record.lower_bound(std::string_view(file));
         it != record.end() && it->file == file; ++it) {
        if (Serves(it->width, width)) {
            it->drawnEarly = it->drawnEarly || early;
            return;
        }
    }
    // Written at the width it will be rasterised at, which serves the sizes up to it: a
    // picture that grows (a candy wound bigger) adds one size a step rather than one a pixel.
    const int bucket = ImageLoader::BucketSize(width);
    const int bucketHeight = int(std::lround(double(height) * bucket / width));
    record.insert({file, bucket, std::max(bucketHeight, 1), !early, early});
    recordChanged_ = true;
}

std::string SdlRenderServer::ManifestKey(const std::string& scene) const {
    const Size output = device_.OutputSize();
    return std::to_string(output.width) + "x" + std::to_string(output.height) + " " + scene;
}

void SdlRenderServer::ReadManifests() {
    if (manifestsRead_ || disk_.folder().empty()) return;
    manifestsRead_ = true;
    const std::string path = disk_.folder() + kManifestFile;
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return;
    nlohmann::json doc;
    std::string error;
    // Only a cache: a broken one is said once and made anew.
    if (!SceneFile::ParseFile(path, path, doc, error) || !doc.is_object()) {
        vz::Log::Warning("the picture cache's scene list is unreadable and is made anew: " +
                         (error.empty() ? path : error));
        return;
    }
    for (const auto& [key, entries] : doc.items()) {
        if (!entries.is_array()) continue;
        for (const auto& e : entries) {
            // [file, width, height] and, when shown only late in its last visit, "late".
            if (e.is_array() && (e.size() == 3 || e.size() == 4) && e[0].is_string() &&
                e[1].is_number_integer() && e[2].is_number_integer())
                manifests_[key].insert({e[0].get<std::string>(), e[1].get<int>(), e[2].get<int>(),
                                        e.size() == 4 && e[3] == "late"});
        }
    }
}

void SdlRenderServer::WriteManifests() {
    if (disk_.folder().empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, entries] : manifests_) {
        auto& list = doc[key] = nlohmann::json::array();
        for (const Asked& a : entries) {
            list.push_back({a.file, a.width, a.height});
            if (a.late) list.back().push_back("late");
        }
    }
    std::string why;
    if (!WriteFileAtomically(disk_.folder() + kManifestFile, doc.dump(), why))
        vz::Log::Warning("the picture cache's scene list cannot be written: " + why);
}

vz::TextureId SdlRenderServer::Use(Raster& r) {
    r.lastUse = ++uses_;
    r.lastFrame = frame_;
    return r.texture;
}

bool SdlRenderServer::Covers(const Picture& p, const Raster& r, int wanted) {
    return p.ownSize || Serves(r.width, wanted) || (r.width == p.settlesAt && wanted <= r.width);
}

vz::TextureId SdlRenderServer::Fitting(Picture& p, int wanted) {
    // The widest that serves: a picture that bounces between two sizes settles on one texture,
    // and the other is let go as outgrown.
    Raster* best = nullptr;
    for (Raster& r : p.sizes) {
        if (Covers(p, r, wanted) && (!best || r.width > best->width)) best = &r;
    }
    return best ? Use(*best) : 0;
}

vz::TextureId SdlRenderServer::FromDisk(Picture& p, const std::string& file, int wanted) {
    auto found = onDisk_.find(file);
    if (found == onDisk_.end() || found->second.first < wanted) return 0;
    std::string error;  // the usual way says why, if this fails
    return LoadAndAdopt(p, file, found->second.first, found->second.second, true, &error);
}

vz::TextureId SdlRenderServer::LoadAndAdopt(Picture& p, const std::string& file, int width,
                                            int height, bool settled, std::string* error) {
    ImageLoader::DecodedPicture decoded = images_.LoadForUpload(file, width, height, error);
    if (!decoded.image && decoded.stored.width <= 0) {
        if (error->empty()) *error = "cannot load picture " + file;
        return 0;
    }
    p.ownSize = IsRasterFile(file);
    vz::TextureId texture = Adopt(p, decoded, settled);
    // Stored, but gone or unreadable since: made again, and stored afresh.
    if (!texture && decoded.stored.width > 0) {
        decoded = ImageLoader::DecodeFile(file, width, height, &disk_, error);
        if (decoded.image) texture = Adopt(p, decoded, settled);
    }
    return texture;
}

vz::TextureId SdlRenderServer::LoadPicture(const std::string& file, int pixelWidth,
                                           int pixelHeight) {
    Picture& p = pictures_[file];
    if (p.failed) return 0;
    const int wanted = std::max(pixelWidth, 1);
    const int wantedHeight = std::max(pixelHeight, 1);
    if (!recording_.empty()) Record(file, wanted, wantedHeight);
    if (vz::TextureId t = Fitting(p, wanted)) return t;
    // Prepared ahead, or on its way: take it rather than rasterise it twice.
    if (workers_ && workers_->Has(file)) {
        for (auto& job : workers_->Take(file)) Adopt(p, job->result, true);
        if (vz::TextureId t = Fitting(p, wanted)) return t;
    }
    if (vz::TextureId t = FromDisk(p, file, wanted)) return t;
    // A picture shown in a shape other than its own is rasterised wider than the width drawn;
    // that raster serves it, though Fitting goes by the width alone.
    if (const int raster = images_.KnownRasterWidth(file, wanted, wantedHeight)) {
        for (Raster& r : p.sizes) {
            if (r.width == raster) return Use(r);
        }
    }
    std::string error;
    const vz::TextureId texture = LoadAndAdopt(p, file, wanted, wantedHeight, false, &error);
    if (!texture && !error.empty()) {
        vz::Log::Error(error);
        p.failed = true;
        return 0;
    }
    return texture ? texture : p.sizes.empty() ? 0 : p.sizes.front().texture;
}

vz::TextureId SdlRenderServer::Adopt(Picture& p, const ImageLoader::DecodedPicture& decoded,
                                     bool settled) {
    const int width = decoded.image ? decoded.image->width : decoded.stored.width;
    if (width <= 0) return 0;
    if (settled) p.settlesAt = width;
    for (Raster& r : p.sizes) {
        if (r.width == width) return Use(r);
    }
    const vz::TextureId texture = decoded.image ? Upload(*decoded.image) : Upload(decoded.stored);
    if (!texture) return 0;
    if (p.sizes.size() >= kSizesPerPicture) {
        Retire(std::min_element(
                   p.sizes.begin(), p.sizes.end(),
                   [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; }),
               p);
    }
    p.sizes.push_back({texture, width, ++uses_, frame_});
    return texture;
}

// A picture of one flat colour (a black cover, a dim layer) looks the same stretched from a few
// pixels under linear filtering as at full size, and a full-window one would take megabytes.
vz::TextureId SdlRenderServer::Upload(const Image& image) {
    const std::uint8_t* first = image.rgba.data();
    if (image.rgba.size() == size_t(image.width) * size_t(image.height) * 4 &&
        WorthFlattening(image.width, image.height, size_t(kFlatSide) * kFlatSide)) {
        FlatCheck flat(image.width, image.height);
        flat.Rows(first, 0, image.height);
        if (flat.flat()) return UploadFlat(flat.colour());
    }
    return device_.CreateTexture(image.width, image.height, first);
}

vz::TextureId SdlRenderServer::Upload(const ImageLoader::StoredRaster& stored) {
    std::array<std::uint8_t, 4> colour{};
    if (WorthFlattening(stored.width, stored.height, size_t(kFlatSide) * kFlatSide) &&
        StoredFlat(disk_, stored, colour))
        return UploadFlat(colour.data());
    RasterCache::Rows rows(disk_, stored.key, stored.rasterWidth, stored.rasterHeight);
    if (!rows.ok() || rows.width() != stored.width || rows.height() != stored.height) return 0;
    return device_.CreateTextureInBands(
        stored.width, stored.height,
        [&](std::uint8_t* band, int, int count) { return rows.Read(band, count); });
}

vz::TextureId SdlRenderServer::UploadFlat(const std::uint8_t* colour) {
    std::array<std::uint8_t, kFlatSide * kFlatSide * 4> few;
    for (size_t i = 0; i < few.size(); i += 4) std::memcpy(few.data() + i, colour, 4);
    return device_.CreateTexture(kFlatSide, kFlatSide, few.data());
}

namespace {
const std::uint8_t* AsRgba(vz::PixelFormat format, const std::uint8_t* pixels, int count,
                           std::vector<std::uint8_t>& scratch) {
    if (format == vz::PixelFormat::Rgba8 || !pixels) return pixels;
    scratch.resize(size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        scratch[i * 4 + 0] = pixels[i * 3 + 0];
        scratch[i * 4 + 1] = pixels[i * 3 + 1];
        scratch[i * 4 + 2] = pixels[i * 3 + 2];
        scratch[i * 4 + 3] = 255;
    }
    return scratch.data();
}
}  // namespace

vz::TextureId SdlRenderServer::CreateTexture(int width, int height, vz::PixelFormat format,
                                             const std::uint8_t* pixels) {
    return device_.CreateTexture(width, height, AsRgba(format, pixels, width * height, scratch_));
}

bool SdlRenderServer::UpdateTexture(vz::TextureId texture, vz::PixelFormat format,
                                    const std::uint8_t* pixels) {
    const Size s = device_.TextureSize(texture);
    return device_.UpdateTexture(texture, AsRgba(format, pixels, s.width * s.height, scratch_));
}

void SdlRenderServer::TextureSize(vz::TextureId texture, int& width, int& height) const {
    const Size s = device_.TextureSize(texture);
    width = s.width;
    height = s.height;
}

vz::RenderedText SdlRenderServer::RenderText(const std::string& utf8, float fontPixelSize,
                                             bool bold, int wrapWidthPx, vz::TextAlign align) {
    TextStyle style;
    style.pixelSize = fontPixelSize;
    style.color = Color::White();
    style.bold = bold;
    style.wrapWidth = wrapWidthPx;
    style.align = align == vz::TextAlign::Left    ? TextAlign::Left
                  : align == vz::TextAlign::Right ? TextAlign::Right
                                                  : TextAlign::Center;
    Image image;
    if (!fonts_.Render(utf8, style, image)) return {};
    vz::RenderedText out;
    out.texture = device_.CreateTexture(image.width, image.height, image.rgba.data());
    out.width = image.width;
    out.height = image.height;
    return out;
}

void SdlRenderServer::DrawTriangles(vz::TextureId texture, const vz::UiVertex* v, int nv,
                                    const int* idx, int ni) {
    device_.DrawTriangles(texture, v, nv, idx, ni);
}

bool SdlRenderServer::ReadFrameRgb(std::vector<std::uint8_t>& out, int& width, int& height) {
    return device_.ReadPixelsRgb(out, width, height);
}

bool SdlRenderServer::ReadPictureAlpha(const std::string& file, int pixelWidth, int pixelHeight,
                                       std::vector<std::uint8_t>& alpha, int& width, int& height) {
    std::string error;
    const ImageLoader::DecodedPicture decoded = ImageLoader::DecodeFile(
        file, std::max(pixelWidth, 1), std::max(pixelHeight, 1), &disk_, &error);
    if (!decoded.image) {
        vz::Log::Warning("picture opacity: " + error);
        return false;
    }
    const Image& image = *decoded.image;
    width = image.width;
    height = image.height;
    alpha.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = image.rgba[i * 4 + 3];
    return true;
}

}  // namespace vz::backend
