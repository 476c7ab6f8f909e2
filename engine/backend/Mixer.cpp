// SDL2_mixer channels as voices: each voice owns one channel until it ends, and the pause of
// a channel is the union of its own pause and the pause over everything.
#include "engine/backend/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vz::backend {
namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferSamples = 1024;
constexpr int kFirstChannels = 16;
bool mixerOpen = false;

// Starts SDL's audio on its default driver (or the dummy one) and opens the mixer on it; on
// failure leaves the audio system down again.
bool OpenAudio(bool dummy) {
    // The hint overrides SDL_AUDIODRIVER from the environment, which may name a driver
    // that cannot work here.
    if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (dummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferSamples) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct Mixer::Clip {
    Mix_Chunk* chunk = nullptr;
    ~Clip() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

std::unique_ptr<Mixer> Mixer::Create(std::string* error, bool dummyDriver) {
    auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return nullptr;
    };
    if (mixerOpen) return fail("a Mixer is already open");
    if (!OpenAudio(dummyDriver)) {
        std::string why = SDL_GetError();
        // The dummy driver plays nothing but consumes sound at the real rate, so voices
        // still start, run and end as they would on a speaker.
        if (!OpenAudio(true)) {
            return fail("cannot open sound (" + why + "), nor the dummy driver (" + SDL_GetError() +
                        ")");
        }
        vz::Log::Warning("no sound device (" + why + "); sound plays on the silent dummy driver");
    }
    mixerOpen = true;
    Mix_Init(MIX_INIT_OGG);
    auto mixer = std::unique_ptr<Mixer>(new Mixer());
    mixer->driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    Uint16 format = 0;
    Mix_QuerySpec(&mixer->frequency_, &format, &mixer->channels_);
    mixer->bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    int channels = Mix_AllocateChannels(kFirstChannels);
    mixer->channelVoice_.assign(channels, 0);
    mixer->channelPaused_.assign(channels, false);
    vz::Log::Info("sound on " + mixer->driver_ + ", " + std::to_string(mixer->frequency_) + " Hz");
    return mixer;
}

Mixer::~Mixer() {
    Mix_HaltChannel(-1);
    clips_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

ClipId Mixer::LoadClip(const std::string& path, std::string* error) {
    // We close the file ourselves: SDL_mixer leaves it open when it cannot read the sound.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file) SDL_RWclose(file);
    if (!chunk) {
        if (error) *error = "cannot load sound '" + path + "': " + Mix_GetError();
        return 0;
    }
    auto clip = std::make_unique<Clip>();
    clip->chunk = chunk;
    ClipId id = nextClip_++;
    clips_.emplace(id, std::move(clip));
    return id;
}

void Mixer::FreeClip(ClipId id) {
    auto found = clips_.find(id);
    if (found == clips_.end()) return;
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch) {
        if (Mix_GetChunk(ch) == found->second->chunk) {
            Mix_HaltChannel(ch);
            channelVoice_[ch] = 0;
        }
    }
    clips_.erase(found);
}

float Mixer::ClipSeconds(ClipId id) const {
    auto found = clips_.find(id);
    const int bytesPerSecond = frequency_ * channels_ * bytesPerSample_;
    if (found == clips_.end() || bytesPerSecond <= 0) return 0;
    return static_cast<float>(found->second->chunk->alen) / bytesPerSecond;
}

int Mixer::PlayClip(ClipId id, float volume, bool loop) {
    auto found = clips_.find(id);
    if (found == clips_.end()) return 0;
    int channel = -1;
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()) && channel < 0; ++ch) {
        if (!Mix_Playing(ch)) channel = ch;
    }
    if (channel < 0) {
        channel = static_cast<int>(channelVoice_.size());
        int count = Mix_AllocateChannels(channel * 2);
        channelVoice_.resize(count, 0);
        channelPaused_.resize(count, false);
        if (channel >= count) return 0;
    }
    // The volume is set first so the first samples do not sound at the channel's old one.
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, found->second->chunk, loop ? -1 : 0) < 0) {
        vz::Log::Error(std::string("cannot play a sound: ") + Mix_GetError());
        return 0;
    }
    const int voice = nextVoice_++;
    channelVoice_[channel] = voice;
    channelPaused_[channel] = false;
    Apply(channel);
    return voice;
}

int Mixer::LiveVoices() const {
    int live = 0;
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch)
        live += channelVoice_[ch] != 0 && Mix_Playing(ch) ? 1 : 0;
    return live;
}

int Mixer::ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch) {
        if (channelVoice_[ch] == voice) return Mix_Playing(ch) ? ch : -1;
    }
    return -1;
}

void Mixer::Apply(int channel) {
    const bool hold = allPaused_ || channelPaused_[channel];
    if (hold && !Mix_Paused(channel)) Mix_Pause(channel);
    if (!hold && Mix_Paused(channel)) Mix_Resume(channel);
}

void Mixer::Stop(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[ch] = 0;
}

void Mixer::Pause(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    channelPaused_[ch] = true;
    Apply(ch);
}

void Mixer::Resume(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    channelPaused_[ch] = false;
    Apply(ch);
}

void Mixer::SetVolume(int voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

bool Mixer::IsPlaying(int voice) const {
    int ch = ChannelOf(voice);
    return ch >= 0 && !Mix_Paused(ch);
}

bool Mixer::IsPaused(int voice) const {
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Paused(ch);
}

void Mixer::PauseAll() {
    allPaused_ = true;
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch) Apply(ch);
}

void Mixer::ResumeAll() {
    allPaused_ = false;
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch) Apply(ch);
}

void Mixer::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
}

}  // namespace vz::backend
