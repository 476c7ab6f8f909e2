// The record of what each scene drew, and what it makes the render server prepare and keep.
#include "engine/backend/PicturePlan.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/backend/ImageLoader.h"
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
constexpr const char* kRecordFile = "/scenes.json";
// The output sizes whose record is kept: a phone turned both ways, a window and full screen.
// A window a player drags to new shapes would otherwise add a whole record of every scene at
// each shape, held in memory and written again at every scene.
constexpr size_t kOutputsKept = 4;
// In the record file, the output sizes the latest used first.
constexpr const char* kOutputsEntry = "outputs";

// The scene of a record's key (its output size, a space, the scene).
std::string_view SceneOf(std::string_view key) {
    const size_t space = key.find(' ');
    return space == std::string_view::npos ? key : key.substr(space + 1);
}
std::string_view OutputOfKey(std::string_view key) {
    return key.substr(0, key.find(' '));
}

// The first entry for `file` in a list of entries ordered by file first, or the list's end.
template <class List>
auto FirstEntry(const List& list, std::string_view file) {
    auto it = list.lower_bound(file);
    return it != list.end() && it->file == file ? it : list.end();
}
// Leaves out of `records` (by key) those of one output size.
template <class Records>
void ForgetOutput(Records& records, std::string_view output) {
    for (auto it = records.begin(); it != records.end();)
        it = OutputOfKey(it->first) == output ? records.erase(it) : std::next(it);
}
}  // namespace

PicturePlan::PicturePlan(std::string folder) : folder_(std::move(folder)) {}

PicturePlan::~PicturePlan() {
    Close();
}

void PicturePlan::Close() {
    EndRecording();
    recording_.clear();
    if (recordChanged_) Write();
    recordChanged_ = false;
}

std::string PicturePlan::OutputOf(Size output) {
    return std::to_string(output.width) + "x" + std::to_string(output.height);
}

std::string PicturePlan::Key(const std::string& scene, Size output) {
    return OutputOf(output) + " " + scene;
}

void PicturePlan::UseOutput(Size output) {
    Read();
    const std::string name = OutputOf(output);
    if (!outputs_.empty() && outputs_.front() == name) return;
    if (auto it = std::find(outputs_.begin(), outputs_.end(), name); it != outputs_.end())
        outputs_.erase(it);
    outputs_.insert(outputs_.begin(), name);
    recordChanged_ = true;
    while (outputs_.size() > kOutputsKept) {
        const std::string gone = outputs_.back();
        outputs_.pop_back();
        ForgetOutput(visits_, gone);
        ForgetOutput(foreseen_, gone);
        if (OutputOfKey(recording_) == gone) recording_.clear();
    }
}

void PicturePlan::Foresee(const std::string& scene, Size output,
                          const std::vector<vz::PictureRequest>& foreseen,
                          vz::PictureReadiness readiness) {
    UseOutput(output);
    const std::string key = Key(scene, output);
    auto& seen = foreseen_[key];
    seen.clear();
    for (const vz::PictureRequest& r : foreseen)
        seen.insert(
            {r.file, std::max(r.width, 1), std::max(r.height, 1), !r.shown, false, r.atTap});
    auto same = [&](const auto& queued) { return queued.first == key; };
    if (std::none_of(queued_.begin(), queued_.end(), same)) queued_.emplace_back(key, readiness);
}

void PicturePlan::PrepareWaiting(Size output, const std::function<bool(const std::string&)>& skip,
                                 const std::function<void(const Preparation&)>& make) {
    if (queued_.empty() || dropAt_) return;
    for (const auto& [key, readiness] : queued_) Prepare(key, readiness, output, skip, make);
    queued_.clear();
}

std::set<std::string> PicturePlan::ShownFromStart(const std::string& key, Size output) const {
    // The record comes first: it knows what the scene's own scripts show and hide as it
    // starts (a dialog only a new player sees), which its file cannot tell.
    std::set<std::string> shown;
    const std::int64_t smallPixels =
        std::int64_t(output.width) * output.height / kHeldWhenSmallerThanOutputBy;
    // Each file's entries come in order of width: a picture shown only later counts by the
    // largest size it was asked at.
    auto add = [&](const AskedSet& asked, const auto& skip) {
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
    auto record = visits_.find(key);
    if (record != visits_.end()) add(record->second, atTap);
    if (file != foreseen_.end()) {
        add(file->second, [&](const std::string& f) {
            return record != visits_.end() && FirstEntry(record->second, f) != record->second.end();
        });
    }
    return shown;
}

void PicturePlan::Prepare(const std::string& key, vz::PictureReadiness readiness, Size output,
                          const std::function<bool(const std::string&)>& skip,
                          const std::function<void(const Preparation&)>& make) {
    Read();
    // What earlier visits asked for and what the file shows.
    AskedSet wanted = foreseen_[key];
    if (auto found = visits_.find(key); found != visits_.end())
        wanted.insert(found->second.begin(), found->second.end());
    // Held ahead, a picture the scene shows from its start, unless its first frame is to read
    // it; any other is only made sure of on disk.
    const std::set<std::string> early = readiness == vz::PictureReadiness::Uploaded
                                            ? ShownFromStart(key, output)
                                            : std::set<std::string>{};
    const std::int64_t largePixels =
        std::int64_t(output.width) * output.height / kReadAtFirstDrawFromOutputBy;
    // The largest first, one size a file: a picture that grows in (a pop, a bounce) is made at
    // the size it settles at, not the first small size its tween asks for.
    const std::string* last = nullptr;
    for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) {
        const Asked& asked = *it;
        if (last && *last == asked.file) continue;
        last = &asked.file;
        if (skip(asked.file)) continue;
        const std::int64_t pixels = std::int64_t(asked.width) * asked.height;
        const bool readFirst = pixels >= largePixels && pixels * 4 <= kReadAtFirstDrawAtMostBytes;
        if (!early.count(asked.file) || readFirst) {
            auto& size = onDisk_[asked.file];
            if (asked.width > size.first) size = {asked.width, asked.height};
            make({asked.file, asked.width, asked.height, true});
            continue;
        }
        coming_[std::string(SceneOf(key))].insert(asked.file);
        make({asked.file, asked.width, asked.height, false});
    }
}

bool PicturePlan::SceneStarted(const std::string& scene, Size output, std::uint64_t frame) {
    EndRecording();
    sceneFirstFrame_ = frame;
    UseOutput(output);
    recording_ = Key(scene, output);
    // Written a few frames in, away from the frame of the change, with what the scene before
    // asked for after its own first frames.
    writeAt_ = frame + kWriteAfterFrames;
    // Added to, not made anew: a visit asks again for what the last one did, and finding it
    // recorded allocates nothing.
    const bool seenBefore = !visits_[recording_].empty();
    shownLastTime_ = ShownFromStart(recording_, output);
    // Come, at whatever size it was prepared for.
    coming_.erase(scene);
    // A scene not seen before is watched for a few frames first, so that a picture both scenes
    // show is not dropped and made again (its file does not tell of pictures made at run time).
    if (!seenBefore) {
        dropAt_ = frame + kDropAfterFrames;
        return false;
    }
    // One seen before says what it shows: whatever else the old scene held goes before this
    // one draws its first frame and makes its own pictures on top of the old ones.
    dropAt_ = 0;
    return true;
}

PicturePlan::OnDisk PicturePlan::Drawn(const std::string& file, int width, int height,
                                       std::uint64_t frame) {
    if (!recording_.empty()) Record(file, width, height, frame);
    auto found = onDisk_.find(file);
    if (found == onDisk_.end() || found->second.first < width) return {};
    return {found->second.first, found->second.second};
}

void PicturePlan::Record(const std::string& file, int width, int height, std::uint64_t frame) {
    // A size another one recorded would serve is left out, so a picture that a tween scales
    // every frame adds a few sizes rather than one a frame, and a frame that asks for nothing
    // new allocates nothing.
    const bool early = frame - sceneFirstFrame_ < kEarlyFrames;
    auto& record = visits_[recording_];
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

bool PicturePlan::FrameBegun(std::uint64_t frame) {
    if (recordChanged_ && frame >= writeAt_) {
        recordChanged_ = false;
        writeAt_ = std::numeric_limits<std::uint64_t>::max();  // no file written mid-scene
        Write();
    }
    if (!dropAt_ || frame < dropAt_) return false;
    dropAt_ = 0;
    return true;
}

bool PicturePlan::Keeps(const std::string& file) const {
    return shownLastTime_.count(file) || Coming(file);
}

bool PicturePlan::Coming(const std::string& file) const {
    return std::any_of(coming_.begin(), coming_.end(),
                       [&](const auto& scene) { return scene.second.count(file) > 0; });
}

void PicturePlan::EndRecording() {
    if (recording_.empty()) return;
    for (const Asked& asked : visits_[recording_]) {
        if (asked.late == asked.drawnEarly) {
            asked.late = !asked.drawnEarly;
            recordChanged_ = true;
        }
        asked.drawnEarly = false;
    }
}

void PicturePlan::Read() {
    if (read_ || folder_.empty()) return;
    read_ = true;
    const std::string path = folder_ + kRecordFile;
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
    if (auto outputs = doc.find(kOutputsEntry); outputs != doc.end() && outputs->is_array()) {
        for (const auto& o : *outputs)
            if (o.is_string() && outputs_.size() < kOutputsKept)
                outputs_.push_back(o.get<std::string>());
    }
    for (const auto& [key, entries] : doc.items()) {
        if (!entries.is_array() || key == kOutputsEntry) continue;
        // A record of sizes beyond those kept (written by an older game) is left out.
        const std::string output(OutputOfKey(key));
        if (std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end()) {
            if (outputs_.size() >= kOutputsKept) continue;
            outputs_.push_back(output);
        }
        for (const auto& e : entries) {
            // [file, width, height] and, when shown only late in its last visit, "late".
            if (e.is_array() && (e.size() == 3 || e.size() == 4) && e[0].is_string() &&
                e[1].is_number_integer() && e[2].is_number_integer())
                visits_[key].insert({e[0].get<std::string>(), e[1].get<int>(), e[2].get<int>(),
                                     e.size() == 4 && e[3] == "late"});
        }
    }
}

void PicturePlan::Write() {
    if (folder_.empty()) return;
    // Also at the end of the game, from a destructor: whatever goes wrong is said, not thrown.
    try {
        nlohmann::json doc = nlohmann::json::object();
        doc[kOutputsEntry] = outputs_;
        for (const auto& [key, entries] : visits_) {
            auto& list = doc[key] = nlohmann::json::array();
            for (const Asked& a : entries) {
                list.push_back({a.file, a.width, a.height});
                if (a.late) list.back().push_back("late");
            }
        }
        // A file name that is not UTF-8 is written with stand-ins, which no picture matches.
        const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::string why;
        if (!WriteFileAtomically(folder_ + kRecordFile, text, why))
            vz::Log::Warning("the picture cache's scene list cannot be written: " + why);
    } catch (const std::exception& e) {
        vz::Log::Warning(std::string("the picture cache's scene list cannot be written: ") +
                         e.what());
    }
}

}  // namespace vz::backend
