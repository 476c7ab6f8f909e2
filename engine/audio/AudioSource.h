// A sound player on a scene object: its clip, played once or looping (music is a looping
// source), and one-shot plays of any clip that overlap each other and the main clip. Pause,
// resume and stop act on everything the source plays. Each sound started is written to the
// trace ("sound", with the clip's path). Sources may be added at run time; a source that is
// disabled falls silent, and so does a destroyed one, except that what it played once rings
// out (a button's click is heard though the press changes the scene).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace vz {

class AudioSource : public Component {
    VZ_COMPONENT(AudioSource)
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1; also scales the one-shots
    bool loop = false;
    bool playOnAwake = false;  // plays `clip` each time the source is enabled
    // Silences everything the source plays while it goes on playing; cleared, it is heard
    // again where it has got to.
    bool mute = false;

    // Plays `clip` from its start, replacing its earlier play (one-shots go on).
    void Play();
    // Plays another clip once beside everything else, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& other, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    // Anything this source started is sounding (not paused, not ended).
    bool isPlaying() const;
    void SetVolume(float v);
    void SetMute(bool m);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Voice {
        int id;
        float scale;
    };
    void Forget();
    void ApplyVolume();
    float Audible(float v) const { return mute ? 0.0f : v; }
    void TraceSound(const AudioClip& c, bool looping) const;
    int main_ = 0;
    bool mainLoops_ = false;
    std::vector<Voice> oneShots_;
    std::uint64_t serial_ = 0;  // the server the voices belong to
    bool paused_ = false;
    float appliedVolume_ = 1;
    bool appliedMute_ = false;
};

}  // namespace vz
