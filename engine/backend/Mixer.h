// Sound mixed by us in SDL's audio callback: clips loaded from WAV or OGG files, played as
// voices that can overlap, loop, pause, resume and stop, and a pause over everything. Music is a
// looping voice, so it pauses with the rest. An OGG longer than ten seconds is streamed from its
// file rather than decoded whole; one such voice sounds at a time, a second taking over from the
// first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vz::backend {

using ClipId = uint32_t;  // 0 = none

class Mixer {
  public:
    // Opens the sound device; where none opens, SDL's dummy driver, which plays silently at
    // the real rate so what is playing still behaves as it would. dummyDriver goes straight
    // there. Null, with *error, only when not even that works. One Mixer at a time.
    static std::unique_ptr<Mixer> Create(std::string* error, bool dummyDriver = false);
    // A mixer on no device at all: nothing plays until Render asks for the next samples, so what
    // it mixes can be looked at sample by sample. Any number may live beside the one above.
    static std::unique_ptr<Mixer> CreateDetached();
    ~Mixer();

    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The SDL audio driver in use, e.g. "pulseaudio" or "dummy".
    const std::string& DriverName() const { return driver_; }

    // 0, with *error naming the file, when it is missing or not a sound.
    ClipId LoadClip(const std::string& path, std::string* error);
    // Stops the clip's voices first.
    void FreeClip(ClipId clip);
    // Lets go of the decoded sound of every clip that is not sounding (at a scene change, when
    // the last scene's sounds are done with); such a clip keeps its id and length and is read
    // from its file again when next played.
    void ReleaseIdleClips();
    // Bytes of decoded sound held.
    size_t DecodedBytes() const;
    float ClipSeconds(ClipId clip) const;

    // Starts the clip on a free channel (more are made when all are busy), so one-shot plays
    // overlap. Returns the voice, or 0 for an unknown clip. volume is 0..1. While everything is
    // paused the voice starts paused.
    int PlayClip(ClipId clip, float volume, bool loop);
    // Voices that have ended are ignored by all of these.
    void Stop(int voice);
    void Pause(int voice);
    void Resume(int voice);
    void SetVolume(int voice, float volume);
    // Sounding now: started, not ended, not stopped, and paused neither alone nor by PauseAll.
    bool IsPlaying(int voice) const;
    // Not ended, but held by Pause or PauseAll.
    bool IsPaused(int voice) const;

    // PauseAll holds every voice; ResumeAll lets go of them, except those paused alone.
    void PauseAll();
    void ResumeAll();
    bool AllPaused() const { return allPaused_; }
    void StopAll();
    // Voices that have not ended, playing or paused.
    int LiveVoices() const;

    // Mixes the next `count` samples (mono, 44.1 kHz) into `out`, as the device's callback does:
    // voices move on, one-shots that reach their end end. Allocates nothing.
    void Render(int16_t* out, int count);

  private:
    Mixer() = default;
    struct Clip;
    // A voice on one of the mixer's channels; the callback reads and moves these.
    struct Channel;
    bool OpenDevice(const char* driver, std::string* why);
    void Lock() const;
    void Unlock() const;
    static void Callback(void* self, uint8_t* out, int bytes);
    void RenderLocked(int16_t* out, int count);
    // The live channel of the voice, or null; under the lock.
    Channel* ChannelOf(int voice);
    const Channel* ChannelOf(int voice) const;
    bool Sounding(ClipId clip) const;  // under the lock

    uint32_t device_ = 0;  // 0 for a detached mixer
    std::string driver_;
    std::unordered_map<ClipId, std::unique_ptr<Clip>> clips_;
    ClipId nextClip_ = 1;
    // Shared with the callback, and changed only under the lock: it grows (never in the
    // callback) when every channel is busy.
    std::vector<Channel> channels_;
    int nextVoice_ = 1;
    bool allPaused_ = false;
};

}  // namespace vz::backend
