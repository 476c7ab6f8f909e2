// Voices mixed in SDL's audio callback. Every voice is a channel: a clip decoded whole is read
// from its samples, a streamed one is decoded as it plays. The callback runs on SDL's audio
// thread with the device locked; every change here takes the same lock and holds it only to
// flip a few fields, so neither side waits on the other for long. Loading, decoding a clip whole
// and freeing happen outside the callback: it allocates and frees nothing.
#include "engine/backend/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/ContentLimits.h"
#include "engine/core/Log.h"
#include "engine/core/PlainFile.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

// StbVorbis.c: what the decoder leaves allocated when opening a stream fails is freed.
extern "C" void VzVorbisTrackOpening(void);
extern "C" void VzVorbisEndOpening(int failed);

namespace vz::backend {
namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferSamples = 1024;
constexpr size_t kFirstChannels = 16;
// Compressed sounds longer than this are streamed from their file as they play instead of
// decoded whole: the music would otherwise cost megabytes and a long stall when it loads.
constexpr double kStreamSeconds = 10;
bool mixerOpen = false;

bool IsCompressed(const std::string& path) {
    const size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == "ogg";
}

std::string CannotLoad(const std::string& path, const std::string& why) {
    return "cannot load sound '" + path + "': " + why;
}

std::string VorbisError(int code) {
    switch (code) {
        case VORBIS_file_open_failure:
            return "the file cannot be opened";
        case VORBIS_outofmem:
            return "out of memory";
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_first_page:
            return "not an Ogg Vorbis file";
        default:
            return "broken Ogg Vorbis data (stb_vorbis error " + std::to_string(code) + ")";
    }
}

// Sound in any of SDL's formats brought to ours (16-bit mono at our rate) in *out.
bool Convert(const uint8_t* data, size_t bytes, SDL_AudioFormat format, int channels, int rate,
             std::vector<int16_t>* out, std::string* why) {
    // A rate of a few samples a second would be multiplied into gigabytes at ours.
    if (rate < ContentLimits::kMinSampleRate || rate > ContentLimits::kMaxSampleRate) {
        *why = Cat("a rate of ", rate, " Hz is outside ", ContentLimits::kMinSampleRate, " to ",
                   ContentLimits::kMaxSampleRate);
        return false;
    }
    if (channels < 1 || channels > ContentLimits::kMaxChannels) {
        *why = Cat(channels, " channels are outside 1 to ", ContentLimits::kMaxChannels);
        return false;
    }
    const double seconds =
        double(bytes) / (double(rate) * channels * std::max(1, SDL_AUDIO_BITSIZE(format) / 8));
    if (seconds > ContentLimits::kMaxSoundSeconds) {
        *why = Cat("it lasts more than ", ContentLimits::kMaxSoundSeconds, " s");
        return false;
    }
    SDL_AudioCVT cvt;
    const int needed =
        SDL_BuildAudioCVT(&cvt, format, Uint8(channels), rate, AUDIO_S16SYS, 1, kFrequency);
    if (needed < 0) {
        *why = SDL_GetError();
        return false;
    }
    if (needed == 0) {
        out->resize(bytes / sizeof(int16_t));
        std::memcpy(out->data(), data, out->size() * sizeof(int16_t));
        return true;
    }
    std::vector<uint8_t> work(bytes * size_t(cvt.len_mult));
    std::memcpy(work.data(), data, bytes);
    cvt.buf = work.data();
    cvt.len = int(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        *why = SDL_GetError();
        return false;
    }
    out->resize(size_t(cvt.len_cvt) / sizeof(int16_t));
    std::memcpy(out->data(), work.data(), out->size() * sizeof(int16_t));
    return true;
}

// Ten minutes of 16-bit stereo at 48 kHz, and then some: larger is no sound of ours.
constexpr size_t kMostWavBytes = size_t{128} << 20;

bool DecodeWav(const std::string& path, std::vector<int16_t>* out, std::string* why) {
    SDL_AudioSpec layout;  // the file's sample format, channels and rate
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // Read here, and its chunks checked against what the file holds: SDL allocates whatever a
    // chunk's header claims (a broken one may claim gigabytes) before it reads a byte.
    std::string file;
    if (ReadRegularFile(path, file, *why, kMostWavBytes) != FileRead::Read) {
        if (why->empty()) *why = "no such file";
        return false;
    }
    for (size_t at = 12; at + 8 <= file.size();) {
        std::uint32_t length = 0;
        std::memcpy(&length, file.data() + at + 4, 4);  // little-endian, as RIFF is
        if (length > file.size() - at - 8) {
            *why = Cat("its \"", file.substr(at, 4), "\" chunk claims ", length,
                       " bytes, more than the file holds");
            return false;
        }
        at += 8 + size_t(length) + (length & 1);
    }
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1, &layout, &data,
                        &bytes)) {
        *why = SDL_GetError();
        return false;
    }
    const bool ok = Convert(data, bytes, layout.format, layout.channels, layout.freq, out, why);
    SDL_FreeWAV(data);
    return ok;
}

// The rest of an open Ogg Vorbis stream, mixed down to mono (MonoSamples) and brought to our
// rate.
// Up to `count` mono samples of a stream, however many channels it has. The decoder's own
// mix-down to one channel is wrong for streams of two to six: it writes two samples a frame,
// past the end of the buffer it was given. Those come as stereo, through a buffer on the
// stack (the audio callback allocates nothing), and are averaged here.
int MonoSamples(stb_vorbis* vorbis, int16_t* out, int count) {
    const int channels = stb_vorbis_get_info(vorbis).channels;
    if (channels < 2 || channels > 6)
        return stb_vorbis_get_samples_short_interleaved(vorbis, 1, out, count);
    int16_t pairs[2 * 512];
    int done = 0;
    while (done < count) {
        const int want = std::min(count - done, 512);
        const int got = stb_vorbis_get_samples_short_interleaved(vorbis, 2, pairs, 2 * want);
        if (got <= 0) break;
        for (int i = 0; i < got; ++i) {
            const size_t at = 2 * size_t(i);
            out[done + i] = int16_t((int(pairs[at]) + int(pairs[at + 1])) / 2);
        }
        done += got;
    }
    return done;
}

bool DecodeVorbis(stb_vorbis* vorbis, std::vector<int16_t>* out, std::string* why) {
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    // The length the file claims is only where to start: a broken one may claim hours.
    constexpr size_t kRoom = 4096, kMostClaimed = size_t(kFrequency) * 60;
    std::vector<int16_t> decoded(
        std::min(size_t(stb_vorbis_stream_length_in_samples(vorbis)), kMostClaimed) + kRoom);
    size_t have = 0;
    const double most = ContentLimits::kMaxSoundSeconds * info.sample_rate;
    for (;;) {
        if (double(have) > most) {
            *why = Cat("it lasts more than ", ContentLimits::kMaxSoundSeconds, " s");
            return false;
        }
        if (decoded.size() - have < kRoom) decoded.resize(decoded.size() * 3 / 2);
        const int got = MonoSamples(vorbis, decoded.data() + have, int(decoded.size() - have));
        if (got <= 0) break;
        have += size_t(got);
    }
    if (have == 0) {
        *why = "no sound in it";
        return false;
    }
    decoded.resize(have);
    if (int(info.sample_rate) == kFrequency) {
        decoded.shrink_to_fit();
        *out = std::move(decoded);
        return true;
    }
    return Convert(reinterpret_cast<const uint8_t*>(decoded.data()), have * sizeof(int16_t),
                   AUDIO_S16SYS, 1, int(info.sample_rate), out, why);
}

std::uint32_t Le32(const std::string& bytes, size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Whether the comment header (a stream's second packet) holds the lengths it gives: the
// decoder allocates a list of as many comments as it claims and, when that fails, walks the
// list it does not have. Checked on the first megabyte of the file, which holds it.
bool CommentsFit(const std::string& head, std::string* why) {
    std::string packet;
    int packets = 0;
    bool whole = false;
    for (size_t at = 0; !whole && at + 27 <= head.size() && head.compare(at, 4, "OggS") == 0;) {
        const size_t segments = static_cast<unsigned char>(head[at + 26]);
        size_t body = at + 27 + segments;
        if (body > head.size()) break;
        for (size_t s = 0; s < segments && !whole; ++s) {
            const size_t length = static_cast<unsigned char>(head[at + 27 + s]);
            const size_t have = std::min(length, head.size() - std::min(body, head.size()));
            if (packets == 1) packet.append(head, std::min(body, head.size()), have);
            body += length;
            if (length < 255 && packets++ == 1) whole = true;
        }
        at = body;
    }
    if (packets < 1) return true;  // no comment header yet: the decoder refuses such a stream
    const auto fail = [why] {
        *why = "its comment header claims more than it holds";
        return false;
    };
    size_t at = 7;  // packet type and "vorbis"
    if (packet.size() < at + 4) return packet.size() < at || fail();
    const std::uint32_t vendor = Le32(packet, at);
    if (vendor > packet.size() - at - 4) return fail();
    at += 4 + vendor;
    if (packet.size() < at + 4) return fail();
    const std::uint32_t count = Le32(packet, at);
    at += 4;
    if (count >= 0x80000000u) return true;  // read as negative: no comments at all
    if (count > (packet.size() - at) / 4) return fail();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (packet.size() < at + 4) return fail();
        const std::uint32_t length = Le32(packet, at);
        if (length > packet.size() - at - 4) return fail();
        at += 4 + length;
    }
    return true;
}

stb_vorbis* OpenVorbis(const std::string& path, std::string* why) {
    int code = 0;
    if (!IsRegularFile(path, *why)) return nullptr;
    {
        std::string head;
        if (ReadRegularFile(path, head, *why, size_t{1} << 20) == FileRead::Unreadable &&
            head.empty())
            return nullptr;
        why->clear();
        if (!CommentsFit(head, why)) return nullptr;
    }
    VzVorbisTrackOpening();
    stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &code, nullptr);
    VzVorbisEndOpening(vorbis == nullptr);
    if (!vorbis) *why = VorbisError(code);
    return vorbis;
}

// The whole sound of a file, or false with *error naming it.
bool Decode(const std::string& path, std::vector<int16_t>* out, std::string* error) {
    std::string why;
    bool ok = false;
    if (!IsCompressed(path)) {
        ok = DecodeWav(path, out, &why);
    } else if (stb_vorbis* vorbis = OpenVorbis(path, &why)) {
        ok = DecodeVorbis(vorbis, out, &why);
        stb_vorbis_close(vorbis);
    }
    if (!ok && error) *error = CannotLoad(path, why);
    return ok;
}

}  // namespace

struct Mixer::Clip {
    std::string path;
    std::vector<int16_t> samples;
    bool decoded = false;          // false once released, until played again
    stb_vorbis* stream = nullptr;  // streamed instead: its decoder, open while the clip lives
    size_t streamLength = 0;       // in samples
    double seconds = 0;
    ~Clip() {
        if (stream) stb_vorbis_close(stream);
    }
};

struct Mixer::Channel {
    int voice = 0;  // 0: free
    ClipId clip = 0;
    const int16_t* samples = nullptr;
    size_t length = 0, position = 0;  // in samples, of the clip or of the stream
    stb_vorbis* stream = nullptr;     // decoded as it plays instead
    float volume = 1;
    bool loop = false;
    bool paused = false;  // alone, apart from the pause over everything
};

std::unique_ptr<Mixer> Mixer::Create(std::string* error, bool dummyDriver) {
    auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return nullptr;
    };
    if (mixerOpen) return fail("a Mixer is already open");
    auto mixer = std::unique_ptr<Mixer>(new Mixer());
    std::string why;
    if (dummyDriver || !mixer->OpenDevice(nullptr, &why)) {
        // The dummy driver plays nothing but takes sound at the real rate, so voices still
        // start, run and end as they would on a speaker. It is opened by name: a hint would be
        // set from this thread while the main thread may read SDL's hints.
        std::string dummyWhy;
        if (!mixer->OpenDevice("dummy", &dummyWhy)) {
            return fail(dummyDriver ? "cannot open the dummy sound driver (" + dummyWhy + ")"
                                    : "cannot open sound (" + why + "), nor the dummy driver (" +
                                          dummyWhy + ")");
        }
        if (!dummyDriver)
            vz::Log::Warning("no sound device (" + why +
                             "); sound plays on the silent dummy driver");
    }
    mixerOpen = true;
    mixer->channels_.resize(kFirstChannels);
    SDL_PauseAudioDevice(mixer->device_, 0);
    vz::Log::Info("sound on " + mixer->driver_ + ", " + std::to_string(kFrequency) + " Hz");
    return mixer;
}

std::unique_ptr<Mixer> Mixer::CreateDetached() {
    auto mixer = std::unique_ptr<Mixer>(new Mixer());
    mixer->channels_.resize(kFirstChannels);
    return mixer;
}

// Starts SDL's audio on the driver named (null: SDL's choice, which SDL_AUDIODRIVER can make)
// and opens its default device in our format; SDL converts to what the device takes. On failure
// leaves the audio system down again.
bool Mixer::OpenDevice(const char* driver, std::string* why) {
    // SDL_AudioInit rather than SDL_InitSubSystem: only it takes a driver's name.
    if (SDL_AudioInit(driver) != 0) {
        *why = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = &Mixer::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        *why = SDL_GetError();
        SDL_AudioQuit();
        return false;
    }
    driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    return true;
}

Mixer::~Mixer() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for the callback to be done
    SDL_AudioQuit();
    mixerOpen = false;
}

void Mixer::Lock() const {
    if (device_) SDL_LockAudioDevice(device_);
}

void Mixer::Unlock() const {
    if (device_) SDL_UnlockAudioDevice(device_);
}

void Mixer::Callback(void* self, uint8_t* out, int bytes) {
    // SDL holds the device's lock around this call.
    static_cast<Mixer*>(self)->RenderLocked(reinterpret_cast<int16_t*>(out),
                                            bytes / int(sizeof(int16_t)));
}

void Mixer::Render(int16_t* out, int count) {
    Lock();
    RenderLocked(out, count);
    Unlock();
}

namespace {

// Adds a clip's samples from the channel's place on, wrapping round when it loops; false when a
// one-shot has run out.
template <class Channel>
bool MixSamples(Channel& ch, float* mix, int count) {
    int done = 0;
    while (done < count) {
        if (ch.position >= ch.length) {
            if (!ch.loop || ch.length == 0) return false;
            ch.position = 0;
        }
        const size_t run = std::min(size_t(count - done), ch.length - ch.position);
        const int16_t* from = ch.samples + ch.position;
        for (size_t i = 0; i < run; ++i) mix[done + i] += float(from[i]) * ch.volume;
        done += int(run);
        ch.position += run;
    }
    // A one-shot whose last sample went out now has ended now, not a buffer later.
    return ch.loop || ch.position < ch.length;
}

// Decodes the stream's next samples and adds them, going back to its start when it loops (the
// decoder carries on into the first frame, so the seam is as smooth as the file); false once a
// one-shot, or a stream that has nothing to give, has run out.
template <class Channel>
bool MixStream(Channel& ch, float* mix, int16_t* decoded, int count) {
    int done = 0;
    bool restarted = false;
    bool more = true;
    while (done < count) {
        const int got = MonoSamples(ch.stream, decoded + done, count - done);
        if (got > 0) {
            done += got;
            ch.position += size_t(got);
            restarted = false;
            continue;
        }
        if (!ch.loop || restarted) {
            more = false;
            break;
        }
        stb_vorbis_seek_start(ch.stream);
        ch.position = 0;
        restarted = true;
    }
    for (int i = 0; i < done; ++i) mix[i] += float(decoded[i]) * ch.volume;
    // As with a clip, a one-shot whose last sample went out has ended now.
    return more && (ch.loop || ch.position < ch.length);
}

}  // namespace

void Mixer::RenderLocked(int16_t* out, int count) {
    float mix[kBufferSamples];
    int16_t decoded[kBufferSamples];
    while (count > 0) {
        const int n = std::min(count, kBufferSamples);
        std::fill_n(mix, n, 0.0f);
        for (Channel& ch : channels_) {
            if (!ch.voice || ch.paused || allPaused_) continue;
            const bool more = ch.stream ? MixStream(ch, mix, decoded, n) : MixSamples(ch, mix, n);
            if (!more) ch = Channel{};
        }
        // Voices that add up past full scale are clipped there, never wrapped round.
        for (int i = 0; i < n; ++i)
            out[i] = int16_t(std::clamp(std::lround(mix[i]), -32768L, 32767L));
        out += n;
        count -= n;
    }
}

ClipId Mixer::LoadClip(const std::string& path, std::string* error) {
    auto clip = std::make_unique<Clip>();
    clip->path = path;
    if (IsCompressed(path)) {
        std::string why;
        stb_vorbis* vorbis = OpenVorbis(path, &why);
        if (!vorbis) {
            if (error) *error = CannotLoad(path, why);
            return 0;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
        const size_t length = stb_vorbis_stream_length_in_samples(vorbis);
        // Only a stream at our rate is played as it decodes: the callback does not resample.
        if (int(info.sample_rate) == kFrequency && double(length) / kFrequency > kStreamSeconds) {
            clip->stream = vorbis;
            clip->streamLength = length;
            clip->seconds = double(length) / kFrequency;
        } else {
            clip->decoded = DecodeVorbis(vorbis, &clip->samples, &why);
            stb_vorbis_close(vorbis);
            if (!clip->decoded) {
                if (error) *error = CannotLoad(path, why);
                return 0;
            }
        }
    } else {
        if (!Decode(path, &clip->samples, error)) return 0;
        clip->decoded = true;
    }
    if (!clip->stream) clip->seconds = double(clip->samples.size()) / kFrequency;
    ClipId id = nextClip_++;
    clips_.emplace(id, std::move(clip));
    return id;
}

void Mixer::FreeClip(ClipId id) {
    auto found = clips_.find(id);
    if (found == clips_.end()) return;
    Lock();
    for (Channel& ch : channels_)
        if (ch.voice && ch.clip == id) ch = Channel{};
    Unlock();
    clips_.erase(found);
}

bool Mixer::Sounding(ClipId clip) const {
    return std::any_of(channels_.begin(), channels_.end(),
                       [clip](const Channel& ch) { return ch.voice && ch.clip == clip; });
}

void Mixer::ReleaseIdleClips() {
    for (auto& [id, clip] : clips_) {
        if (!clip->decoded) continue;
        Lock();
        // A click that started the change still rings out; it goes at the next one.
        const bool sounding = Sounding(id);
        Unlock();
        if (sounding) continue;
        std::vector<int16_t>().swap(clip->samples);
        clip->decoded = false;
    }
}

size_t Mixer::DecodedBytes() const {
    size_t bytes = 0;
    for (const auto& [id, clip] : clips_) bytes += clip->samples.size() * sizeof(int16_t);
    return bytes;
}

float Mixer::ClipSeconds(ClipId id) const {
    auto found = clips_.find(id);
    return found == clips_.end() ? 0 : float(found->second->seconds);
}

int Mixer::PlayClip(ClipId id, float volume, bool loop) {
    auto found = clips_.find(id);
    if (found == clips_.end()) return 0;
    Clip& clip = *found->second;
    if (!clip.stream && !clip.decoded) {
        std::string error;
        if (!Decode(clip.path, &clip.samples, &error)) {
            vz::Log::Error(error);
            return 0;
        }
        clip.decoded = true;
    }
    Channel ch;
    ch.voice = nextVoice_++;
    ch.clip = id;
    ch.samples = clip.samples.data();
    ch.length = clip.stream ? clip.streamLength : clip.samples.size();
    ch.stream = clip.stream;
    ch.volume = std::clamp(volume, 0.0f, 1.0f);
    ch.loop = loop;
    Lock();
    if (clip.stream) {
        // A second music takes over from the first, whose voice ends; it starts from the top.
        for (Channel& other : channels_)
            if (other.voice && other.stream) other = Channel{};
        stb_vorbis_seek_start(clip.stream);
    }
    auto free = std::find_if(channels_.begin(), channels_.end(),
                             [](const Channel& c) { return c.voice == 0; });
    if (free == channels_.end()) {
        // More at once than ever before: the callback waits on the lock while this grows.
        const size_t used = channels_.size();
        channels_.resize(used * 2);
        free = channels_.begin() + std::ptrdiff_t(used);
    }
    *free = ch;
    Unlock();
    return ch.voice;
}

Mixer::Channel* Mixer::ChannelOf(int voice) {
    if (voice <= 0) return nullptr;
    for (Channel& ch : channels_)
        if (ch.voice == voice) return &ch;
    return nullptr;
}

const Mixer::Channel* Mixer::ChannelOf(int voice) const {
    return const_cast<Mixer*>(this)->ChannelOf(voice);
}

int Mixer::LiveVoices() const {
    Lock();
    const auto live = std::count_if(channels_.begin(), channels_.end(),
                                    [](const Channel& ch) { return ch.voice != 0; });
    Unlock();
    return int(live);
}

void Mixer::Stop(int voice) {
    Lock();
    if (Channel* ch = ChannelOf(voice)) *ch = Channel{};
    Unlock();
}

void Mixer::Pause(int voice) {
    Lock();
    if (Channel* ch = ChannelOf(voice)) ch->paused = true;
    Unlock();
}

void Mixer::Resume(int voice) {
    Lock();
    if (Channel* ch = ChannelOf(voice)) ch->paused = false;
    Unlock();
}

void Mixer::SetVolume(int voice, float volume) {
    Lock();
    if (Channel* ch = ChannelOf(voice)) ch->volume = std::clamp(volume, 0.0f, 1.0f);
    Unlock();
}

bool Mixer::IsPlaying(int voice) const {
    Lock();
    const Channel* ch = ChannelOf(voice);
    const bool playing = ch && !ch->paused && !allPaused_;
    Unlock();
    return playing;
}

bool Mixer::IsPaused(int voice) const {
    Lock();
    const Channel* ch = ChannelOf(voice);
    const bool paused = ch && (ch->paused || allPaused_);
    Unlock();
    return paused;
}

void Mixer::PauseAll() {
    Lock();
    allPaused_ = true;
    Unlock();
}

void Mixer::ResumeAll() {
    Lock();
    allPaused_ = false;
    Unlock();
}

void Mixer::StopAll() {
    Lock();
    std::fill(channels_.begin(), channels_.end(), Channel{});
    Unlock();
}

}  // namespace vz::backend
