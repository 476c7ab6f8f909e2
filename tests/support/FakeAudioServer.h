// An audio server for tests: nothing sounds, but every voice keeps "playing" for its clip's
// length as measured by a clock the test advances, and every play is remembered.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioServer.h"

namespace vz {

class FakeAudioServer : public AudioServer {
  public:
    struct Voice {
        std::string file;
        float volume = 1;
        bool loop = false;
        double position = 0;  // seconds into the clip
        bool paused = false, stopped = false, ended = false;
    };

    // Moves every voice that is sounding on by `seconds`; one-shots end at their clip's length.
    void Advance(double seconds);
    // Clip lengths come from the file's header; this sets one for a file (missing files too).
    void SetClipSeconds(const std::string& file, float seconds);
    float defaultClipSeconds = 1;  // for files whose length cannot be told

    const Voice* voice(int id) const;
    // The files of the voices sounding now, in the order they were started.
    std::vector<std::string> Sounding() const;
    // Those of them a listener would hear: at a volume above zero.
    std::vector<std::string> Audible() const;
    // Every play, in order, by file.
    const std::vector<std::string>& played() const { return played_; }
    bool allPaused() const { return allPaused_; }

    ClipId LoadClip(const std::string& file) override;
    float ClipSeconds(ClipId clip) const override;
    int Play(ClipId clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void PauseAll() override { allPaused_ = true; }
    void ResumeAll() override { allPaused_ = false; }

  private:
    Voice* Live(int id);
    std::vector<std::string> clipFiles_;  // ClipId - 1
    std::map<std::string, float> lengths_;
    std::map<int, Voice> voices_;
    std::vector<std::string> played_;
    int nextVoice_ = 1;
    bool allPaused_ = false;
};

}  // namespace vz
