// AudioSource: its voices on the audio server.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace vz {

VZ_REGISTER(AudioSource, Component) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Operation("Play", &AudioSource::Play);
    t.Operation("Stop", &AudioSource::Stop);
    t.Operation("Pause", &AudioSource::Pause);
    t.Operation("UnPause", &AudioSource::UnPause);
}

void AudioSource::Forget() {
    // Voices of a server that has been replaced mean nothing to the new one.
    if (serial_ == AudioServer::Generation()) return;
    serial_ = AudioServer::Generation();
    main_ = 0;
    oneShots_.clear();
}

void AudioSource::TraceSound(const AudioClip& c, bool looping) const {
    // Sounds play mid-scene: without a trace to write, nothing is built (and allocated).
    if (!vz::Trace::IsOpen()) return;
    nlohmann::json fields = {{"clip", c.path}};
    if (looping) fields["loop"] = true;
    vz::Trace::Event("sound", std::move(fields));
}

void AudioSource::Play() {
    if (!clip) return;
    TraceSound(*clip, loop);
    AudioServer& server = AudioServer::Current();
    Forget();
    if (main_) server.Stop(main_);
    main_ = 0;
    paused_ = false;
    appliedVolume_ = volume;
    appliedMute_ = mute;
    mainLoops_ = loop;
    if (const ClipId id = clip->Realise(server)) main_ = server.Play(id, Audible(volume), loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& other, float volumeScale) {
    if (!other) return;
    TraceSound(*other, false);
    AudioServer& server = AudioServer::Current();
    Forget();
    if (const ClipId id = other->Realise(server)) {
        if (const int voice = server.Play(id, Audible(volume * volumeScale), false))
            oneShots_.push_back({voice, volumeScale});
    }
}

void AudioSource::Stop() {
    paused_ = false;
    if (serial_ == AudioServer::Generation()) {
        AudioServer& server = AudioServer::Current();
        if (main_) server.Stop(main_);
        for (const Voice& v : oneShots_) server.Stop(v.id);
    }
    main_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    AudioServer& server = AudioServer::Current();
    Forget();
    paused_ = true;
    if (main_) server.Pause(main_);
    for (const Voice& v : oneShots_) server.Pause(v.id);
}

void AudioSource::UnPause() {
    AudioServer& server = AudioServer::Current();
    paused_ = false;
    Forget();
    if (main_) server.Resume(main_);
    for (const Voice& v : oneShots_) server.Resume(v.id);
}

bool AudioSource::isPlaying() const {
    if (serial_ != AudioServer::Generation()) return false;
    const AudioServer& server = AudioServer::Current();
    if (main_ && server.IsPlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const Voice& v) { return server.IsPlaying(v.id); });
}

void AudioSource::SetVolume(float v) {
    volume = v;
    ApplyVolume();
}

void AudioSource::SetMute(bool m) {
    mute = m;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    appliedVolume_ = volume;
    appliedMute_ = mute;
    if (serial_ != AudioServer::Generation()) return;
    AudioServer& server = AudioServer::Current();
    if (main_) server.SetVolume(main_, Audible(volume));
    for (const Voice& voice : oneShots_) server.SetVolume(voice.id, Audible(volume * voice.scale));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Going with its object (a scene change, most often), the source leaves what it played
    // once to end by itself, so the click of the button that changed the scene is heard.
    // Voices it holds paused or muted would never be heard, and loops never end: those stop.
    if (IsDestroying() && !paused_ && !mute && serial_ == AudioServer::Generation()) {
        oneShots_.clear();
        if (!mainLoops_) main_ = 0;
    }
    Stop();
}

void AudioSource::Update() {
    // Code and tweens may write the fields directly.
    if (volume != appliedVolume_ || mute != appliedMute_) ApplyVolume();
    // Finished one-shots are dropped; while anything holds them they are only paused.
    if (!paused_ && !AudioListener::pause() && serial_ == AudioServer::Generation()) {
        const AudioServer& server = AudioServer::Current();
        std::erase_if(oneShots_, [&](const Voice& v) { return !server.IsPlaying(v.id); });
    }
}

}  // namespace vz
