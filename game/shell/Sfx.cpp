// The sound-effect player.
#include "game/shell/Sfx.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/state/Names.h"

namespace vz {

// Plays a scene's sound effects through the audio sources on one object. Clicks, item sounds and
// fades use the main source, while the spoken praise and sounds that a caller wants to control
// separately get sources added at play time. The play methods go through FollowSwitch, which
// compares the stored switch with the state last applied and passes a change on to the sources;
// when muted, they start no sound. Pausing, resuming, stopping and fading out skip that test and
// act on the sources directly.
VZ_REGISTER(Sfx, Component) {
    t.Field("buttonSound", &Sfx::buttonSound);
    // PlayButtonSound is overloaded, so the cast picks the version without a label; the bare name
    // would not tell the compiler which one to bind.
    t.Operation("PlayButtonSound", static_cast<void (Sfx::*)()>(&Sfx::PlayButtonSound));
    t.Operation("PauseSoundEffect", &Sfx::PauseSoundEffect);
    t.Operation("ResumeSoundEffect", &Sfx::ResumeSoundEffect);
    t.Operation("StopSoundEffect", &Sfx::StopSoundEffect);
    t.Operation("StopAllSoundEffect", &Sfx::StopAllSoundEffect);
    t.Operation("FadeOutSoundEffect", &Sfx::FadeOutSoundEffect);
    t.Operation("PlayVoiceOver", &Sfx::PlayVoiceOver);
}

Sfx* Sfx::Find(World& world) {
    GameObject* object = world.Find(ObjectName::kSfx);
    return object ? object->GetComponent<Sfx>() : nullptr;
}

void Sfx::Start() {
    audioSource = GetComponent<AudioSource>();
    FollowSwitch();
}

// Walks the sources only when the switch differs from sourcesMuted_. That flag starts false, so
// with sound stored as off the first call mutes them, and later calls only read the setting until
// it changes.
bool Sfx::FollowSwitch() {
    const bool muted = IsMuted();
    if (muted != sourcesMuted_) {
        sourcesMuted_ = muted;
        for (AudioSource* source : gameObject().GetComponents<AudioSource>())
            source->SetMute(muted);
    }
    return muted;
}

AudioSource* Sfx::Source() {
    // Another component's Start may play before ours has run.
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (!audioSource) Log::Warning(Cat("Sfx on \"", gameObject().name(), "\" has no audio source"));
    return audioSource;
}

bool Sfx::IsMuted() const {
    return world().settings().GetInt(StoredKey::kSoundOff) != 0;
}

void Sfx::PlayButtonSound() {
    PlaySoundEffect(buttonSound);
}

void Sfx::PlayButtonSound(const std::string&) {
    PlayButtonSound();
}

void Sfx::PlaySoundEffect(const std::shared_ptr<AudioClip>& clip) {
    if (FollowSwitch() || !clip) return;
    if (AudioSource* source = Source()) source->PlayOneShot(clip);
}

void Sfx::PlaySoundEffect(const std::string&, const std::shared_ptr<AudioClip>& clip) {
    PlaySoundEffect(clip);
}

void Sfx::PlaySoundEffectAfter(std::shared_ptr<AudioClip> clip, float delay) {
    if (FollowSwitch() || !clip) return;
    Tween::DelayedCall(this, delay, [this, clip = std::move(clip)] {
        if (AudioSource* source = Source()) source->PlayOneShot(clip);
    });
}

AudioSource* Sfx::PlaySoundEffectOnNewSource(std::shared_ptr<AudioClip> clip, bool loop) {
    // Added before the mute test, so the caller gets a source to hold on to whichever way the test
    // goes.
    auto* source = gameObject().AddComponent<AudioSource>();
    if (FollowSwitch()) return source;
    source->clip = std::move(clip);
    source->loop = loop;
    source->Play();
    return source;
}

void Sfx::PlaySoundEffectFade(std::shared_ptr<AudioClip> clip, float startVal, float endVal,
                              float duration, bool loop) {
    if (FollowSwitch()) return;
    AudioSource* source = Source();
    if (!source) return;
    source->SetVolume(startVal);
    // A loop takes over the main source's own clip and loop flag; the one-shot branch sets
    // neither.
    if (loop) {
        source->loop = true;
        source->clip = std::move(clip);
        source->Play();
    } else {
        source->PlayOneShot(clip);
    }
    // The tween runs on after this call and the source may be gone before it ends, so each step
    // asks the Ref again.
    Ref<AudioSource> ref(source);
    Tween::Value(&gameObject(), startVal, endVal, duration, [ref](float v) {
        if (AudioSource* s = ref.Get()) s->SetVolume(v);
    });
}

void Sfx::PauseSoundEffect() {
    if (AudioSource* source = Source()) source->Pause();
}

void Sfx::ResumeSoundEffect() {
    if (AudioSource* source = Source()) source->UnPause();
}

void Sfx::StopSoundEffect() {
    if (AudioSource* source = Source()) source->Stop();
}

void Sfx::StopAllSoundEffect() {
    for (AudioSource* source : gameObject().GetComponents<AudioSource>()) source->Stop();
}

void Sfx::FadeOutSoundEffect() {
    AudioSource* source = Source();
    if (!source) return;
    Ref<AudioSource> ref(source);
    // The fade starts from full volume, whatever the source was set to, and the sound itself plays
    // on underneath.
    Tween::Value(&gameObject(), 1.0f, 0.0f, 0.15f, [ref](float v) {
        if (AudioSource* s = ref.Get()) s->SetVolume(v);
    }).OnComplete([ref] {
        if (AudioSource* s = ref.Get()) s->SetVolume(1);
    });
}

void Sfx::PlayVoiceOver() {
    if (FollowSwitch()) return;
    // The upper bound is excluded, so n runs from 1 to 7; a 3 loads "Sounds/Voice overs/3".
    const int n = world().random().Range(1, 8);
    auto clip = world().resources().Load<AudioClip>(Cat("Sounds/Voice overs/", n));
    auto* source = gameObject().AddComponent<AudioSource>();
    if (clip) source->PlayOneShot(clip);
}

}  // namespace vz
