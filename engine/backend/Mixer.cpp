// SDL2_mixer channels as voices: each voice owns one channel until it ends, and the pause of
// a channel is the union of its own pause and the pause over everything.
#include "engine/backend/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace vz::backend {
namespace {

constexpr int kFrequency = 44100;
// Our sounds and music are all mono and nothing is panned: mixed in mono they sound the same
// on both speakers, and every decoded sound takes half the memory it would in stereo.
constexpr int kChannels = 1;
constexpr int kBufferSamples = 1024;
constexpr int kFirstChannels = 16;
// Compressed sounds longer than this are streamed from their file as they play instead of
// decoded whole: the music would otherwise cost megabytes and a long stall when it loads.
constexpr double kStreamSeconds = 10;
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
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferSamples) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

bool IsCompressed(const std::string& path) {
    const size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == "ogg";
}

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A WAV decoded whole into the mixer's format, or null with *error.
Mix_Chunk* LoadChunk(const std::string& path, std::string* error) {
    // We close the file ourselves: SDL_mixer leaves it open when it cannot read the sound.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file) SDL_RWclose(file);
    if (!chunk && error) *error = "cannot load sound '" + path + "': " + Mix_GetError();
    return chunk;
}

}  // namespace

struct Mixer::Clip {
    std::string path;
    Mix_Chunk* chunk = nullptr;  // null once released, until played again
    Mix_Music* music = nullptr;  // streamed instead: SDL_mixer plays one at a time
    double seconds = 0;
    ~Clip() {
        if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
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
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    clips_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

ClipId Mixer::LoadClip(const std::string& path, std::string* error) {
    auto clip = std::make_unique<Clip>();
    if (IsCompressed(path)) {
        // Opening a stream reads only the header, so trying it first costs nothing.
        if (Mix_Music* music = Mix_LoadMUS(path.c_str())) {
            const double seconds = Mix_MusicDuration(music);
            if (seconds > kStreamSeconds) {
                clip->music = music;
                clip->seconds = seconds;
            } else {
                Mix_FreeMusic(music);
            }
        }
    }
    if (!clip->music) {
        clip->chunk = LoadChunk(path, error);
        if (!clip->chunk) return 0;
        const int bytesPerSecond = frequency_ * channels_ * bytesPerSample_;
        clip->seconds = bytesPerSecond > 0 ? double(clip->chunk->alen) / bytesPerSecond : 0;
    }
    clip->path = path;
    ClipId id = nextClip_++;
    clips_.emplace(id, std::move(clip));
    return id;
}

void Mixer::FreeClip(ClipId id) {
    auto found = clips_.find(id);
    if (found == clips_.end()) return;
    if (found->second->music && musicClip_ == id) {
        Mix_HaltMusic();
        musicVoice_ = 0;
    }
    for (int ch = 0; found->second->chunk && ch < static_cast<int>(channelVoice_.size()); ++ch) {
        if (Mix_GetChunk(ch) == found->second->chunk) {
            Mix_HaltChannel(ch);
            channelVoice_[ch] = 0;
        }
    }
    clips_.erase(found);
}

bool Mixer::Sounding(const Clip& clip) const {
    for (int ch = 0; clip.chunk && ch < static_cast<int>(channelVoice_.size()); ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == clip.chunk) return true;
    return false;
}

void Mixer::ReleaseIdleClips() {
    for (auto& [id, clip] : clips_) {
        // A click that started the change still rings out; it goes at the next one.
        if (!clip->chunk || Sounding(*clip)) continue;
        Mix_FreeChunk(clip->chunk);
        clip->chunk = nullptr;
    }
}

size_t Mixer::DecodedBytes() const {
    size_t bytes = 0;
    for (const auto& [id, clip] : clips_) bytes += clip->chunk ? clip->chunk->alen : 0;
    return bytes;
}

float Mixer::ClipSeconds(ClipId id) const {
    auto found = clips_.find(id);
    return found == clips_.end() ? 0 : float(found->second->seconds);
}

int Mixer::PlayClip(ClipId id, float volume, bool loop) {
    auto found = clips_.find(id);
    if (found == clips_.end()) return 0;
    if (found->second->music) return PlayMusic(id, *found->second, volume, loop);
    if (!found->second->chunk) {
        std::string error;
        found->second->chunk = LoadChunk(found->second->path, &error);
        if (!found->second->chunk) {
            vz::Log::Error(error);
            return 0;
        }
    }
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

bool Mixer::MusicVoice(int voice) const {
    return voice > 0 && voice == musicVoice_ && Mix_PlayingMusic();
}

void Mixer::ApplyMusic() {
    const bool hold = allPaused_ || musicPaused_;
    if (hold && !Mix_PausedMusic()) Mix_PauseMusic();
    if (!hold && Mix_PausedMusic()) Mix_ResumeMusic();
}

int Mixer::PlayMusic(ClipId id, Clip& clip, float volume, bool loop) {
    // A second music takes over from the first, whose voice ends.
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(clip.music, loop ? -1 : 1) < 0) {
        vz::Log::Error(std::string("cannot play music: ") + Mix_GetError());
        return 0;
    }
    musicVoice_ = nextVoice_++;
    musicClip_ = id;
    musicPaused_ = false;
    ApplyMusic();
    return musicVoice_;
}

void Mixer::Stop(int voice) {
    if (MusicVoice(voice)) {
        Mix_HaltMusic();
        musicVoice_ = 0;
        return;
    }
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[ch] = 0;
}

void Mixer::Pause(int voice) {
    if (MusicVoice(voice)) {
        musicPaused_ = true;
        ApplyMusic();
        return;
    }
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    channelPaused_[ch] = true;
    Apply(ch);
}

void Mixer::Resume(int voice) {
    if (MusicVoice(voice)) {
        musicPaused_ = false;
        ApplyMusic();
        return;
    }
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    channelPaused_[ch] = false;
    Apply(ch);
}

void Mixer::SetVolume(int voice, float volume) {
    if (MusicVoice(voice)) Mix_VolumeMusic(MixVolume(volume));
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

bool Mixer::IsPlaying(int voice) const {
    if (MusicVoice(voice)) return !Mix_PausedMusic();
    int ch = ChannelOf(voice);
    return ch >= 0 && !Mix_Paused(ch);
}

bool Mixer::IsPaused(int voice) const {
    if (MusicVoice(voice)) return Mix_PausedMusic();
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Paused(ch);
}

void Mixer::PauseAll() {
    allPaused_ = true;
    ApplyMusic();
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch) Apply(ch);
}

void Mixer::ResumeAll() {
    allPaused_ = false;
    ApplyMusic();
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch) Apply(ch);
}

void Mixer::StopAll() {
    Mix_HaltMusic();
    musicVoice_ = 0;
    Mix_HaltChannel(-1);
    std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
}

}  // namespace vz::backend
