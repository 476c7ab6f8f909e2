// The sound-effect player on each scene's "Sfx" object: button clicks, item sounds, looping
// machine sounds on sources of their own, fades and a random spoken praise. Every play first
// reads the stored "Sfx" switch afresh, so switching sound off mutes every effect at once; the
// sources already playing (a machine's loop) follow the switch too, silent while it is off.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/state/SoundPlayer.h"

namespace vz {

class AudioSource;

class Sfx : public Component, public SoundPlayer {
    VZ_COMPONENT(Sfx)
  public:
    std::shared_ptr<AudioClip> buttonSound;
    // The main source: the first audio source on this object, found on start.
    AudioSource* audioSource = nullptr;

    // The scene's sound player: the one on the object "Sfx", or null when there is none.
    static Sfx* Find(World& world);

    void Start() override;

    // Whether the stored switch mutes effects right now.
    bool IsMuted() const;
    // Reads the switch and mutes or unmutes every source on this object to match; true when
    // muted. Every play does so, and the sound switch calls it when flipped.
    bool FollowSwitch();

    void PlayButtonSound() override;
    void PlayButtonSound(const std::string& logEvent);  // the label only names the action
    void PlaySoundEffect(const std::shared_ptr<AudioClip>& clip) override;
    void PlaySoundEffect(const std::string& logEvent, const std::shared_ptr<AudioClip>& clip);
    // After `delay` seconds of game time. The mute test is made now: switching sound off
    // during the wait does not cancel the play.
    void PlaySoundEffectAfter(std::shared_ptr<AudioClip> clip, float delay);
    // On a new source added to this object, looping when asked. When muted the source is still
    // added and returned, without a clip and silent, so the caller can stop it later all the same.
    AudioSource* PlaySoundEffectOnNewSource(std::shared_ptr<AudioClip> clip, bool loop);
    // Plays on the main source with its volume going from startVal to endVal over `duration`.
    void PlaySoundEffectFade(std::shared_ptr<AudioClip> clip, float startVal, float endVal,
                             float duration, bool loop);
    void PauseSoundEffect();
    void ResumeSoundEffect();
    void StopSoundEffect();
    void StopAllSoundEffect();  // the main source and every one added
    // Dips the main source to silence over 0.15 s and puts its volume back to 1 (it is not
    // stopped).
    void FadeOutSoundEffect();
    // One of "Sounds/Voice overs/1" to "7", at random, on a new source.
    void PlayVoiceOver();

  private:
    AudioSource* Source();
    bool sourcesMuted_ = false;
};

}  // namespace vz
