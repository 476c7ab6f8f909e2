// Voices on SDL's dummy sound driver, which plays at the real rate: overlap, loops, pause of
// one and of all, stop, and clips that cannot load. What must happen is waited for on the
// mixer's own state with a generous deadline, so a loaded machine only makes a test slower.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "engine/backend/Mixer.h"
#include "engine/backend/SdlAudioServer.h"
#include "tests/backend/Support.h"

namespace vz::backend {
namespace {

using namespace std::chrono_literals;

// A 16-bit mono WAV of these samples.
std::string Wav(const std::vector<int16_t>& samples, uint32_t rate) {
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out += "data";
    u32(bytes);
    out.append(reinterpret_cast<const char*>(samples.data()), bytes);
    return out;
}

// A tone lasting seconds, at half the mixer's rate so that loading converts it.
std::string Wav(float seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(22050 * seconds));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(double(i) * 0.1));
    return Wav(samples, 22050);
}

std::vector<int16_t> Render(Mixer& mixer, size_t count) {
    std::vector<int16_t> out(count);
    mixer.Render(out.data(), static_cast<int>(count));
    return out;
}

// Waits until `done` holds, for at most a few seconds; true when it did.
template <typename Done>
bool WaitUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class MixerTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        mixer = Mixer::Create(&error, true);
        ASSERT_TRUE(mixer) << error;
        ASSERT_EQ(mixer->DriverName(), "dummy");
        shortClip = mixer->LoadClip(dir.File("short.wav", Wav(0.2f)), &error);
        ASSERT_NE(shortClip, 0u) << error;
    }

    test::ScratchDir dir;
    std::unique_ptr<Mixer> mixer;
    ClipId shortClip = 0;
};

TEST_F(MixerTest, OneShotsOverlapAndEnd) {
    EXPECT_NEAR(mixer->ClipSeconds(shortClip), 0.2f, 0.01f);
    int a = mixer->PlayClip(shortClip, 1.0f, false);
    int b = mixer->PlayClip(shortClip, 0.5f, false);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(mixer->IsPlaying(a));
    EXPECT_TRUE(mixer->IsPlaying(b));
    EXPECT_TRUE(WaitUntil([&] { return !mixer->IsPlaying(a) && !mixer->IsPlaying(b); }));
    // More at once than the mixer first had channels for.
    std::vector<int> many;
    for (int i = 0; i < 40; ++i) many.push_back(mixer->PlayClip(shortClip, 0.1f, false));
    for (int voice : many) EXPECT_TRUE(mixer->IsPlaying(voice)) << voice;
}

TEST_F(MixerTest, LoopKeepsPlayingPastTheClipUntilStopped) {
    int loop = mixer->PlayClip(shortClip, 1.0f, true);
    int once = mixer->PlayClip(shortClip, 1.0f, false);
    // Once the same clip started beside it has ended, the loop is past its end.
    ASSERT_TRUE(WaitUntil([&] { return !mixer->IsPlaying(once); }));
    EXPECT_TRUE(mixer->IsPlaying(loop));
    mixer->Stop(loop);
    EXPECT_FALSE(mixer->IsPlaying(loop));
    EXPECT_FALSE(mixer->IsPaused(loop));
}

TEST_F(MixerTest, PauseAllHoldsEveryVoiceAndResumeAllKeepsSinglePauses) {
    int music = mixer->PlayClip(shortClip, 1.0f, true);
    int held = mixer->PlayClip(shortClip, 1.0f, true);
    int effect = mixer->PlayClip(shortClip, 1.0f, false);
    mixer->Pause(held);
    mixer->PauseAll();
    int during = mixer->PlayClip(shortClip, 1.0f, false);
    for (int voice : {music, held, effect, during}) {
        EXPECT_FALSE(mixer->IsPlaying(voice)) << voice;
        EXPECT_TRUE(mixer->IsPaused(voice)) << voice;
    }
    // Paused voices do not run out while held (twice the clip's length; a slow machine only
    // makes the wait longer).
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(mixer->IsPaused(effect));
    mixer->ResumeAll();
    EXPECT_TRUE(mixer->IsPlaying(music));
    EXPECT_TRUE(mixer->IsPlaying(effect));
    EXPECT_TRUE(mixer->IsPlaying(during));
    EXPECT_TRUE(mixer->IsPaused(held));
    mixer->Resume(held);
    EXPECT_TRUE(mixer->IsPlaying(held));
    EXPECT_TRUE(WaitUntil([&] { return !mixer->IsPlaying(effect); }));
    EXPECT_TRUE(mixer->IsPlaying(music));
    mixer->StopAll();
    EXPECT_FALSE(mixer->IsPlaying(music));
    EXPECT_FALSE(mixer->IsPlaying(held));
}

// The game's music is long enough to be streamed rather than decoded: it keeps the voice
// rules of every other clip, and a second music takes over from the first.
TEST_F(MixerTest, StreamedMusicFollowsTheVoiceRules) {
    std::string error;
    const ClipId music = mixer->LoadClip(std::string(VZ_CONTENT_DIR) + "/Sounds/Music.ogg", &error);
    ASSERT_NE(music, 0u) << error;
    EXPECT_GT(mixer->ClipSeconds(music), 10.0f);
    const int voice = mixer->PlayClip(music, 0.6f, true);
    const int effect = mixer->PlayClip(shortClip, 1.0f, false);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    EXPECT_TRUE(mixer->IsPlaying(effect));
    mixer->Pause(voice);
    EXPECT_TRUE(mixer->IsPaused(voice));
    mixer->PauseAll();
    mixer->ResumeAll();
    EXPECT_TRUE(mixer->IsPaused(voice)) << "paused alone, it stays paused";
    mixer->Resume(voice);
    mixer->PauseAll();
    EXPECT_FALSE(mixer->IsPlaying(voice));
    mixer->ResumeAll();
    EXPECT_TRUE(mixer->IsPlaying(voice));
    const int second = mixer->PlayClip(music, 0.6f, false);
    EXPECT_TRUE(mixer->IsPlaying(second));
    EXPECT_FALSE(mixer->IsPlaying(voice));
    mixer->Stop(voice);  // an ended voice does not stop the one that took over
    EXPECT_TRUE(mixer->IsPlaying(second));
    mixer->Stop(second);
    EXPECT_FALSE(mixer->IsPlaying(second));
}

TEST_F(MixerTest, AnEndedVoiceNoLongerControlsItsChannel) {
    int old = mixer->PlayClip(shortClip, 1.0f, false);
    ASSERT_TRUE(WaitUntil([&] { return !mixer->IsPlaying(old); }));
    int fresh = mixer->PlayClip(shortClip, 1.0f, true);  // likely on the same channel
    mixer->Stop(old);
    mixer->Pause(old);
    EXPECT_TRUE(mixer->IsPlaying(fresh));
    EXPECT_FALSE(mixer->IsPlaying(old));
}

TEST_F(MixerTest, IdleClipsLetGoOfTheirSoundAndAreReadAgainWhenPlayed) {
    std::string error;
    const std::string longFile = dir.File("long.wav", Wav(2));
    const ClipId ringing = mixer->LoadClip(longFile, &error);
    ASSERT_NE(ringing, 0u) << error;
    const int voice = mixer->PlayClip(ringing, 1.0f, false);
    const size_t both = mixer->DecodedBytes();
    mixer->ReleaseIdleClips();
    EXPECT_TRUE(mixer->IsPlaying(voice)) << "a sound still ringing out is kept";
    EXPECT_LT(mixer->DecodedBytes(), both);
    EXPECT_GT(mixer->DecodedBytes(), 0u);
    mixer->Stop(voice);
    mixer->ReleaseIdleClips();
    EXPECT_EQ(mixer->DecodedBytes(), 0u);

    EXPECT_NEAR(mixer->ClipSeconds(shortClip), 0.2f, 0.01f);
    const int again = mixer->PlayClip(shortClip, 1.0f, false);
    EXPECT_TRUE(mixer->IsPlaying(again));
    EXPECT_GT(mixer->DecodedBytes(), 0u);
    // A file gone meanwhile is an error naming it, and the game goes on without the sound.
    std::filesystem::remove(longFile);
    test::LogCatcher log;
    EXPECT_EQ(mixer->PlayClip(ringing, 1.0f, false), 0);
    EXPECT_TRUE(log.Has(longFile));
}

// The start of the game's music, its comment header saying it has `count` comments.
std::string ClaimingComments(std::uint32_t count) {
    std::ifstream in(std::string(VZ_CONTENT_DIR) + "/Sounds/Music.ogg", std::ios::binary);
    std::string head(8192, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    const size_t comments = head.find("\x03vorbis");
    std::uint32_t vendor = 0;
    std::memcpy(&vendor, &head[comments + 7], 4);
    std::memcpy(&head[comments + 11 + vendor], &count, 4);
    return head;
}

TEST_F(MixerTest, UnloadableClipIsAnErrorNamingTheFile) {
    std::string wavHeader = Wav(0.1f).substr(0, 44);
    const std::string paths[] = {
        dir.File("absent.wav"),
        dir.File("noise.ogg", "not a sound"),
        dir.File("absent.ogg"),
        // A WAV whose format chunk says nothing playable, and a stream that is an Ogg page
        // and then nothing.
        dir.File("broken.wav", wavHeader.replace(20, 2, "\x55\x55", 2)),
        dir.File("broken.ogg", std::string("OggS\0\2", 6) + std::string(40, '\x7f')),
        // Sounds at the far ends: a data chunk claiming 3.6 GB (SDL would allocate it), a rate
        // of 1 Hz (multiplied into gigabytes at ours), twelve channels.
        dir.File("huge.wav", Wav(0.1f).substr(0, 44).replace(40, 4, "\x28\x38\x00\xd8", 4)),
        dir.File("slow.wav", Wav(std::vector<int16_t>(100, 1), 1)),
        dir.File("wide.wav", std::string(Wav(0.1f)).replace(22, 2, "\x0c\x00", 2)),
        // The music's first pages with its comment header claiming three million comments:
        // the decoder would walk a list it failed to make.
        dir.File("comments.ogg", ClaimingComments(0x00300000)),
    };
    for (const std::string& path : paths) {
        std::string error;
        EXPECT_EQ(mixer->LoadClip(path, &error), 0u) << path;
        EXPECT_NE(error.find("cannot load sound '" + path + "'"), std::string::npos) << error;
    }
    EXPECT_EQ(mixer->PlayClip(0, 1.0f, false), 0);
    EXPECT_EQ(mixer->PlayClip(999, 1.0f, false), 0);
    EXPECT_TRUE(mixer->IsPlaying(mixer->PlayClip(shortClip, 1.0f, false)));
}

// What the callback hands the device, rendered sample by sample on a mixer with no device.
struct MixCase {
    const char* what;
    std::vector<int16_t> clip;
    std::function<void(Mixer&, ClipId)> play;
    size_t length;  // samples rendered
    std::function<int(size_t)> expected;
};

std::vector<int16_t> Ramp() {
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[size_t(i)] = static_cast<int16_t>(300 * i - 15000);
    return ramp;
}

std::vector<int16_t> LoudThenLow() {
    std::vector<int16_t> clip(60, 20000);
    std::fill(clip.begin() + 30, clip.end(), -20000);
    return clip;
}

const MixCase kMixCases[] = {
    {"a loop wraps round with no gap and no jump", Ramp(),
     [](Mixer& m, ClipId c) { m.PlayClip(c, 1.0f, true); }, 2500,
     [](size_t i) { return Ramp()[i % 100]; }},
    {"a one-shot plays once and then is silent", Ramp(),
     [](Mixer& m, ClipId c) { m.PlayClip(c, 1.0f, false); }, 300,
     [](size_t i) { return i < 100 ? Ramp()[i] : 0; }},
    {"overlapping one-shots add up and clip at full scale", LoudThenLow(),
     [](Mixer& m, ClipId c) {
         m.PlayClip(c, 1.0f, false);
         m.PlayClip(c, 1.0f, false);
     },
     100, [](size_t i) { return i < 30   ? 32767
                                : i < 60 ? -32768
                                         : 0; }},
    {"volume 0 is silent, volume 1 is the clip itself, between scales", Ramp(),
     [](Mixer& m, ClipId c) {
         m.PlayClip(c, 0.0f, true);
         m.PlayClip(c, 1.0f, true);
         m.SetVolume(m.PlayClip(c, 1.0f, true), 0.25f);
     },
     200, [](size_t i) { return int(std::lround(Ramp()[i % 100] * 1.25)); }},
    {"a paused voice adds nothing", Ramp(),
     [](Mixer& m, ClipId c) {
         m.PlayClip(c, 1.0f, true);
         m.Pause(m.PlayClip(c, 1.0f, true));
     },
     200, [](size_t i) { return Ramp()[i % 100]; }},
    {"under a pause over everything nothing sounds", Ramp(),
     [](Mixer& m, ClipId c) {
         m.PlayClip(c, 1.0f, true);
         m.PauseAll();
         m.PlayClip(c, 1.0f, false);
     },
     200, [](size_t) { return 0; }},
};

TEST(MixingTest, WhatTheCallbackPlays) {
    test::ScratchDir dir;
    for (const MixCase& c : kMixCases) {
        SCOPED_TRACE(c.what);
        auto mixer = Mixer::CreateDetached();
        std::string error;
        const ClipId clip = mixer->LoadClip(dir.File("clip.wav", Wav(c.clip, 44100)), &error);
        ASSERT_NE(clip, 0u) << error;
        c.play(*mixer, clip);
        const std::vector<int16_t> out = Render(*mixer, c.length);
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], c.expected(i)) << "sample " << i;
    }
}

TEST(MixingTest, AVoiceHeldStaysWhereItWasAndEndsOnceHeard) {
    test::ScratchDir dir;
    auto mixer = Mixer::CreateDetached();
    std::string error;
    const ClipId clip = mixer->LoadClip(dir.File("ramp.wav", Wav(Ramp(), 44100)), &error);
    ASSERT_NE(clip, 0u) << error;
    const int voice = mixer->PlayClip(clip, 1.0f, false);
    const std::vector<int16_t> first = Render(*mixer, 40);
    mixer->Pause(voice);
    EXPECT_EQ(Render(*mixer, 500), std::vector<int16_t>(500, 0));
    mixer->Resume(voice);
    const std::vector<int16_t> rest = Render(*mixer, 60);
    EXPECT_EQ(rest.front(), Ramp()[40]);
    EXPECT_EQ(rest.back(), Ramp()[99]);
    EXPECT_FALSE(mixer->IsPlaying(voice)) << "its last sample is out";
    EXPECT_EQ(mixer->LiveVoices(), 0);
}

// The music is streamed: decoded as it plays, never whole, and where it loops its first samples
// follow its last exactly as they did at the start.
TEST(MixingTest, StreamedMusicLoopsSeamlesslyAtItsLength) {
    auto mixer = Mixer::CreateDetached();
    std::string error;
    const ClipId music = mixer->LoadClip(std::string(VZ_CONTENT_DIR) + "/Sounds/Music.ogg", &error);
    ASSERT_NE(music, 0u) << error;
    const size_t length = size_t(std::lround(mixer->ClipSeconds(music) * 44100.0));
    ASSERT_GT(length, size_t(10 * 44100));

    const int voice = mixer->PlayClip(music, 1.0f, true);
    const std::vector<int16_t> whole = Render(*mixer, length);
    const std::vector<int16_t> again = Render(*mixer, 4096);
    EXPECT_EQ(mixer->DecodedBytes(), 0u);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    EXPECT_TRUE(std::equal(again.begin(), again.end(), whole.begin())) << "the loop's seam";
    EXPECT_GT(*std::max_element(whole.begin(), whole.end()), 1000) << "the music is heard";

    // Played once, it ends at its length.
    const int once = mixer->PlayClip(music, 1.0f, false);
    EXPECT_FALSE(mixer->IsPlaying(voice)) << "taken over";
    EXPECT_EQ(Render(*mixer, 4096), again) << "from its start";
    Render(*mixer, length - 4096);
    EXPECT_FALSE(mixer->IsPlaying(once));
    EXPECT_EQ(Render(*mixer, 100), std::vector<int16_t>(100, 0));
}

TEST(MixerOpenTest, FallsBackToTheDummyDriverWhereNoDeviceOpens) {
    std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    // Ask for a driver that cannot exist, as a machine without sound would answer.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test::LogCatcher log;
    std::string error;
    auto mixer = Mixer::Create(&error);
    if (saved.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    ASSERT_TRUE(mixer) << error;
    EXPECT_EQ(mixer->DriverName(), "dummy");
    EXPECT_TRUE(log.Has("no sound device"));
    test::ScratchDir dir;
    ClipId clip = mixer->LoadClip(dir.File("tone.wav", Wav(0.2f)), &error);
    int voice = mixer->PlayClip(clip, 1.0f, false);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    std::string second;
    EXPECT_FALSE(Mixer::Create(&second));
    EXPECT_EQ(second, "a Mixer is already open");
}

// The sound seam while the device is still opening on its own thread: the game asks for sounds
// from its first frame, and what it asked for must be heard once the device is there.
class LateOpenTest : public testing::Test {
  protected:
    // A server whose mixer opens on the dummy driver once `open` is set, or fails to.
    std::unique_ptr<SdlAudioServer> Server(bool opens) {
        return std::make_unique<SdlAudioServer>(
            [opens, ready = open.get_future().share()](std::string* error) {
                ready.wait();
                if (!opens) *error = "no device here";
                return opens ? Mixer::Create(error, true) : nullptr;
            });
    }
    // Lets the mixer open and waits until the server has taken it (or given up).
    void Release(SdlAudioServer& server, bool opens) {
        open.set_value();
        ASSERT_TRUE(WaitUntil([&] {
            server.Settle();
            return server.Open() || (!opens && log.Has("no sound"));
        }));
    }

    test::ScratchDir dir;
    test::LogCatcher log;
    std::promise<void> open;
};

TEST_F(LateOpenTest, WhatWasAskedBeforeTheDeviceOpenedPlaysOnceItIs) {
    auto server = Server(true);
    const vz::ClipId loop = server->LoadClip(dir.File("loop.wav", Wav(0.2f)));
    const vz::ClipId once = server->LoadClip(dir.File("once.wav", Wav(3.0f)));
    ASSERT_NE(loop, 0u);
    ASSERT_NE(once, 0u);
    const int music = server->Play(loop, 1.0f, true);
    const int bounce = server->Play(once, 1.0f, false);
    const int held = server->Play(once, 0.5f, false);
    const int stopped = server->Play(once, 1.0f, false);
    server->Pause(held);
    server->Stop(stopped);
    EXPECT_TRUE(server->IsPlaying(music));
    EXPECT_TRUE(server->IsPlaying(bounce));
    EXPECT_FALSE(server->IsPlaying(held));
    EXPECT_FALSE(server->IsPlaying(stopped));

    Release(*server, true);
    EXPECT_TRUE(server->IsPlaying(music));
    EXPECT_TRUE(server->IsPlaying(bounce));
    EXPECT_FALSE(server->IsPlaying(held));
    EXPECT_FALSE(server->IsPlaying(stopped));
    EXPECT_EQ(server->LiveVoices(), 3);  // the paused one waits on the mixer
    server->Resume(held);
    EXPECT_TRUE(server->IsPlaying(held));
    // Voices asked for now are told apart from the early ones.
    const int later = server->Play(once, 1.0f, false);
    EXPECT_NE(later, music);
    EXPECT_NE(later, bounce);
    EXPECT_TRUE(server->IsPlaying(later));
    server->Stop(bounce);
    EXPECT_FALSE(server->IsPlaying(bounce));
    EXPECT_TRUE(server->IsPlaying(later));
    EXPECT_TRUE(server->IsPlaying(music));
}

TEST_F(LateOpenTest, AOneShotThatWouldHaveEndedMeanwhileIsLeftOut) {
    auto server = Server(true);
    const int blip = server->Play(server->LoadClip(dir.File("blip.wav", Wav(0.02f))), 1, false);
    const int tone = server->Play(server->LoadClip(dir.File("tone.wav", Wav(3.0f))), 1, false);
    std::this_thread::sleep_for(100ms);
    Release(*server, true);
    EXPECT_FALSE(server->IsPlaying(blip));
    EXPECT_TRUE(server->IsPlaying(tone));
    EXPECT_EQ(server->LiveVoices(), 1);
}

TEST_F(LateOpenTest, APauseOverEverythingAskedEarlyHoldsOnceOpen) {
    auto server = Server(true);
    const int voice = server->Play(server->LoadClip(dir.File("tone.wav", Wav(3.0f))), 1, false);
    server->PauseAll();
    EXPECT_FALSE(server->IsPlaying(voice));
    Release(*server, true);
    EXPECT_FALSE(server->IsPlaying(voice));
    server->ResumeAll();
    EXPECT_TRUE(server->IsPlaying(voice));
}

TEST_F(LateOpenTest, WithoutAnyDeviceTheGameGoesOnSilently) {
    auto server = Server(false);
    const vz::ClipId clip = server->LoadClip(dir.File("tone.wav", Wav(0.2f)));
    const int early = server->Play(clip, 1.0f, true);
    Release(*server, false);
    EXPECT_TRUE(log.Has("no sound: no device here"));
    EXPECT_FALSE(server->Open());
    EXPECT_FALSE(server->IsPlaying(early));
    server->Stop(early);
    EXPECT_EQ(server->Play(clip, 1.0f, false), 0);
    EXPECT_EQ(server->LoadClip(dir.File("other.wav", Wav(0.2f))), 0u);
    server->PauseAll();
    server->ResumeAll();
    EXPECT_EQ(server->LiveVoices(), 0);
}

}  // namespace
}  // namespace vz::backend
