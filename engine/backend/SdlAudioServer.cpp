// The sound seam over the mixer, and what it keeps while the mixer is still opening.
#include "engine/backend/SdlAudioServer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace vz::backend {

SdlAudioServer::SdlAudioServer(Opener open) {
    auto opening = [this, open = std::move(open)] {
        made_ = open(&openError_);
#ifndef __EMSCRIPTEN__
        SDL_TLSCleanup();  // SDL keeps an error buffer for each thread it saw, this one ends here
#endif
        opened_.store(true, std::memory_order_release);
    };
#ifdef __EMSCRIPTEN__
    // A page's sound belongs to its main thread (workers have no Web Audio), and making its
    // audio context takes a good part of a frame's time: it opens once the first frame is shown.
    pendingOpen_ = std::move(opening);
#else
    opening_ = std::thread(std::move(opening));
#endif
}

SdlAudioServer::~SdlAudioServer() {
    if (opening_.joinable()) opening_.join();
}

void SdlAudioServer::FrameShown() {
    if (!pendingOpen_) return;
    const std::function<void()> opening = std::move(pendingOpen_);
    pendingOpen_ = nullptr;
    opening();
    Settle();
}

void SdlAudioServer::Settle() {
    if (mixer_ || silent_ || !opened_.load(std::memory_order_acquire)) return;
    if (opening_.joinable()) opening_.join();
    owned_ = std::move(made_);
    mixer_ = owned_.get();
    if (!mixer_) {
        silent_ = true;
        waiting_.clear();
        vz::Log::Warning(
            "no sound: " + (openError_.empty() ? "the mixer did not open" : openError_) +
            "; the game plays on silently");
        return;
    }
    for (Clip& clip : clips_) LoadOnMixer(clip);
    if (allPaused_) mixer_->PauseAll();
    StartWaiting();
}

void SdlAudioServer::LoadOnMixer(Clip& clip) {
    std::string error;
    clip.mixerClip = mixer_->LoadClip(clip.file, &error);
    if (!clip.mixerClip) vz::Log::Error(error.empty() ? "cannot load sound " + clip.file : error);
}

void SdlAudioServer::StartWaiting() {
    earlyVoices_.assign(earlyCount_, 0);
    const Clock::time_point now = Clock::now();
    for (const Waiting& w : waiting_) {
        const ClipId clip = MixerClip(w.clip);
        // A one-shot that would have ended by now is left out: heard late, it would no longer
        // belong to what made it sound.
        const double waited = std::chrono::duration<double>(now - w.asked).count();
        if (!w.loop && waited > mixer_->ClipSeconds(clip)) continue;
        const int voice = mixer_->PlayClip(clip, w.volume, w.loop);
        if (voice && w.paused) mixer_->Pause(voice);
        earlyVoices_[w.voice - 1] = voice;
    }
    waiting_.clear();
}

SdlAudioServer::Waiting* SdlAudioServer::FindWaiting(int voice) {
    auto found = std::find_if(waiting_.begin(), waiting_.end(),
                              [voice](const Waiting& w) { return w.voice == voice; });
    return found == waiting_.end() ? nullptr : &*found;
}

int SdlAudioServer::MixerVoice(int voice) const {
    if (!mixer_ || voice <= 0) return 0;
    if (voice > earlyCount_) return voice - earlyCount_;
    return size_t(voice) <= earlyVoices_.size() ? earlyVoices_[voice - 1] : 0;
}

ClipId SdlAudioServer::MixerClip(vz::ClipId clip) const {
    return clip > 0 && clip <= clips_.size() ? clips_[clip - 1].mixerClip : 0;
}

vz::ClipId SdlAudioServer::LoadClip(const std::string& file) {
    Settle();
    if (auto it = clipIds_.find(file); it != clipIds_.end()) return it->second;
    if (silent_) return 0;
    Clip clip{file, 0};
    if (mixer_) {
        LoadOnMixer(clip);
        // Not retried on every play: a file that cannot load is said once.
        if (!clip.mixerClip) return clipIds_[file] = 0;
    }
    clips_.push_back(std::move(clip));
    return clipIds_[file] = vz::ClipId(clips_.size());
}

float SdlAudioServer::ClipSeconds(vz::ClipId clip) const {
    return mixer_ ? mixer_->ClipSeconds(MixerClip(clip)) : -1;
}

int SdlAudioServer::Play(vz::ClipId clip, float volume, bool loop) {
    Settle();
    if (silent_ || clip == 0 || clip > clips_.size()) return 0;
    if (!mixer_) {
        waiting_.push_back({++earlyCount_, clip, volume, loop, false, Clock::now()});
        return earlyCount_;
    }
    const int voice = mixer_->PlayClip(MixerClip(clip), volume, loop);
    return voice ? voice + earlyCount_ : 0;
}

void SdlAudioServer::Stop(int voice) {
    Settle();
    if (mixer_) return mixer_->Stop(MixerVoice(voice));
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
}

void SdlAudioServer::Pause(int voice) {
    Settle();
    if (mixer_) return mixer_->Pause(MixerVoice(voice));
    if (Waiting* w = FindWaiting(voice)) w->paused = true;
}

void SdlAudioServer::Resume(int voice) {
    Settle();
    if (mixer_) return mixer_->Resume(MixerVoice(voice));
    if (Waiting* w = FindWaiting(voice)) w->paused = false;
}

void SdlAudioServer::SetVolume(int voice, float volume) {
    Settle();
    if (mixer_) return mixer_->SetVolume(MixerVoice(voice), volume);
    if (Waiting* w = FindWaiting(voice)) w->volume = volume;
}

bool SdlAudioServer::IsPlaying(int voice) const {
    if (mixer_) return mixer_->IsPlaying(MixerVoice(voice));
    // Still waiting for the device counts as sounding, so no one starts it a second time.
    return !allPaused_ && std::any_of(waiting_.begin(), waiting_.end(), [voice](const Waiting& w) {
        return w.voice == voice && !w.paused;
    });
}

void SdlAudioServer::PauseAll() {
    Settle();
    allPaused_ = true;
    if (mixer_) mixer_->PauseAll();
}

void SdlAudioServer::ResumeAll() {
    Settle();
    allPaused_ = false;
    if (mixer_) mixer_->ResumeAll();
}

}  // namespace vz::backend
