// The sound seam over the mixer. The sound device may open on a thread of its own: a desktop
// tries its sound servers in turn (PulseAudio, then ALSA) for a tenth of a second or more, and
// the first frame needs none of that. What the game asks for meanwhile is kept and done once the
// device is open, so the splash's first bounce is heard; where no device opens at all, the game
// plays on silently.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioServer.h"
#include "engine/backend/Mixer.h"

namespace vz::backend {

class SdlAudioServer final : public vz::AudioServer {
  public:
    // Makes the mixer; null, with *error saying why, when no sound can open.
    using Opener = std::function<std::unique_ptr<Mixer>(std::string* error)>;

    // Sound on the mixer that `open` makes on a thread of its own (in a page, on the main thread
    // once the first frame is shown).
    explicit SdlAudioServer(Opener open);
    ~SdlAudioServer() override;  // waits for the opening thread

    SdlAudioServer(const SdlAudioServer&) = delete;
    SdlAudioServer& operator=(const SdlAudioServer&) = delete;

    // Takes the mixer once its thread has opened it, loads the clips asked for so far and starts
    // the voices still wanted. Every call of the seam does it first; the App calls it once a
    // frame too, so a loop asked for early does not wait for the next sound to start.
    void Settle();
    // A frame is shown: in a page, the mixer opens after the first one.
    void FrameShown();
    // Whether the mixer is open: false while it opens, and for good when it could not.
    bool Open() const { return mixer_ != nullptr; }
    // Voices sounding or paused on the mixer (0 until it is open).
    int LiveVoices() const { return mixer_ ? mixer_->LiveVoices() : 0; }

    vz::ClipId LoadClip(const std::string& file) override;
    float ClipSeconds(vz::ClipId clip) const override;
    int Play(vz::ClipId clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void PauseAll() override;
    void ResumeAll() override;
    // A scene has been loaded: the sounds of the one before, done with, are let go (each is
    // read again if it is played again).
    void SceneStarted() {
        if (mixer_) mixer_->ReleaseIdleClips();
    }

  private:
    using Clock = std::chrono::steady_clock;
    // A voice asked for before the mixer opened.
    struct Waiting {
        int voice = 0;
        vz::ClipId clip = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        Clock::time_point asked;
    };
    struct Clip {
        std::string file;
        ClipId mixerClip = 0;  // 0 until loaded, or when it cannot be
    };
    void LoadOnMixer(Clip& clip);
    void StartWaiting();
    Waiting* FindWaiting(int voice);
    // The mixer's voice for one of ours; 0 for none.
    int MixerVoice(int voice) const;
    ClipId MixerClip(vz::ClipId clip) const;

    Mixer* mixer_ = nullptr;
    std::unique_ptr<Mixer> owned_;
    std::thread opening_;
    std::function<void()> pendingOpen_;  // in a page, run on the main thread after a frame
    std::atomic<bool> opened_{false};    // the opening thread is done
    std::unique_ptr<Mixer> made_;        // what it made, handed over by Settle
    std::string openError_;
    bool silent_ = false;  // no sound this run

    std::map<std::string, vz::ClipId> clipIds_;
    std::vector<Clip> clips_;  // by our clip id - 1
    std::vector<Waiting> waiting_;
    // Voices handed out before the mixer opened are ours alone; each maps to the mixer's voice it
    // became (0: none). Later voices are the mixer's, shifted past them.
    std::vector<int> earlyVoices_;
    int earlyCount_ = 0;
    bool allPaused_ = false;
};

}  // namespace vz::backend
