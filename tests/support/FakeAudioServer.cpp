// FakeAudioServer.
#include "tests/support/FakeAudioServer.h"

#include <cmath>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace vz {

// LoadClip looks here before it looks at the disk, so a length set before loading lets a file that
// does not exist load. Advance looks the length up on each call, so a change also reaches voices
// already playing.
void FakeAudioServer::SetClipSeconds(const std::string& file, float seconds) {
    lengths_[file] = seconds;
}

ClipId FakeAudioServer::LoadClip(const std::string& file) {
    // An id is the file's index plus one, which leaves 0 for failure; loading the same file again
    // gives the same id.
    for (size_t i = 0; i < clipFiles_.size(); ++i) {
        if (clipFiles_[i] == file) return ClipId(i + 1);
    }
    // With an error code, is_regular_file reports trouble as false instead of throwing.
    std::error_code ec;
    if (!lengths_.count(file) && !std::filesystem::is_regular_file(file, ec)) {
        Log::Error(Cat("sound ", file, " cannot be loaded: no such file"));
        return 0;
    }
    if (!lengths_.count(file)) {
        const float length = AudioClip::ReadLength(file);
        lengths_[file] = length > 0 ? length : defaultClipSeconds;
    }
    clipFiles_.push_back(file);
    return ClipId(clipFiles_.size());
}

float FakeAudioServer::ClipSeconds(ClipId clip) const {
    if (clip == 0 || clip > clipFiles_.size()) return -1;
    auto it = lengths_.find(clipFiles_[clip - 1]);
    return it == lengths_.end() ? -1 : it->second;
}

// An unknown clip gives 0 and is not added to the plays. Voice ids start at 1 and are not reused.
int FakeAudioServer::Play(ClipId clip, float volume, bool loop) {
    if (clip == 0 || clip > clipFiles_.size()) return 0;
    Voice v;
    v.file = clipFiles_[clip - 1];
    v.volume = volume;
    v.loop = loop;
    played_.push_back(v.file);
    const int id = nextVoice_++;
    voices_[id] = v;
    return id;
}

// Stopped and ended voices count as gone here, which makes Stop, Pause, Resume and SetVolume do
// nothing on them. A paused voice is still live. The entries stay in the map, so voice() can still
// show how a sound finished.
FakeAudioServer::Voice* FakeAudioServer::Live(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.stopped || it->second.ended) return nullptr;
    return &it->second;
}

const FakeAudioServer::Voice* FakeAudioServer::voice(int id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

void FakeAudioServer::Stop(int id) {
    if (Voice* v = Live(id)) v->stopped = true;
}

void FakeAudioServer::Pause(int id) {
    if (Voice* v = Live(id)) v->paused = true;
}

void FakeAudioServer::Resume(int id) {
    if (Voice* v = Live(id)) v->paused = false;
}

void FakeAudioServer::SetVolume(int id, float volume) {
    if (Voice* v = Live(id)) v->volume = volume;
}

bool FakeAudioServer::IsPlaying(int id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    return !v.stopped && !v.ended && !v.paused && !allPaused_;
}

void FakeAudioServer::Advance(double seconds) {
    if (allPaused_) return;
    for (auto& [id, v] : voices_) {
        if (v.stopped || v.ended || v.paused) continue;
        // A voice exists only for a loaded clip, and loading ensures a length, so this lookup
        // finds an entry.
        const float length = lengths_[v.file];
        v.position += seconds;
        if (v.loop) {
            // A 1 s loop at 0.9 moved on by 0.3 wraps to 0.2. The check avoids fmod by zero, which
            // gives NaN.
            if (length > 0) v.position = std::fmod(v.position, double(length));
        } else if (v.position >= length - 1e-9) {
            // The 1e-9 slack ends a 1 s clip on its 60th frame even when sixty steps of 1/60 add
            // up to slightly less than 1.
            v.ended = true;
        }
    }
}

std::vector<std::string> FakeAudioServer::Sounding() const {
    std::vector<std::string> out;
    // The map is sorted by id and ids only rise, which is what gives the starting order.
    for (const auto& [id, v] : voices_) {
        if (IsPlaying(id)) out.push_back(v.file);
    }
    return out;
}

std::vector<std::string> FakeAudioServer::Audible() const {
    std::vector<std::string> out;
    for (const auto& [id, v] : voices_) {
        if (IsPlaying(id) && v.volume > 0) out.push_back(v.file);
    }
    return out;
}

}  // namespace vz
