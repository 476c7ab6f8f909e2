// The one seam between the game's sound and whatever plays it: clips from files, and voices
// that play them once or looping, overlapping freely, with pause, resume, stop and volume, and
// a pause over everything. The desktop backend implements it on its own mixer; the tests
// have one of their own (tests/support/FakeAudioServer.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Seam.h"

namespace vz {

using ClipId = std::uint32_t;  // 0: none

// The process-wide server is a Seam: while none is installed the fallback plays nothing.
// Installing another one (or none) invalidates every clip id and voice handed out before: see
// Generation().
class AudioServer : public Seam<AudioServer> {
  public:
    virtual ~AudioServer() = default;

    // Loads no clip and starts no voice.
    static AudioServer& Fallback();
    // A server installed while the global pause holds starts out paused.
    static void OnInstalled(AudioServer& server);

    // A sound file (.wav or .ogg, full path), kept by the server. 0 (logged by the server) when
    // it is missing or not a sound. Loading the same file again may give the same id.
    virtual ClipId LoadClip(const std::string& file) = 0;
    // The clip's length in seconds; < 0 when not known.
    virtual float ClipSeconds(ClipId clip) const = 0;

    // Starts the clip on a new voice (one-shot plays overlap) at volume 0..1. Returns the voice,
    // > 0 and never reused, or 0 when it cannot play. While PauseAll holds, it starts paused.
    virtual int Play(ClipId clip, float volume, bool loop) = 0;
    // Voices that have ended are ignored by all of these.
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // Sounding now: started, not ended or stopped, paused neither alone nor by PauseAll.
    virtual bool IsPlaying(int voice) const = 0;

    // Holds every voice (and those started meanwhile) until ResumeAll; a voice paused on its
    // own stays paused after ResumeAll.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
};

}  // namespace vz
