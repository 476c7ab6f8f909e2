// Audio sources on the fake server: one-shots overlap, loops go on, the global pause holds
// everything, stop and disable silence a source, and each sound started is traced. Also clip
// lengths read from WAV and Ogg headers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/FakeAudioServer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceReader.h"

namespace vz::test {
namespace {

// Appends the low `bytes` bytes of `v`, least significant first, the order WAV and Ogg use for
// their numbers: 8000 is 0x1F40, so in four bytes it becomes 40 1F 00 00.
void Le(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xff);
}

// A silent PCM WAV file.
std::string Wav(int rate, int channels, int bits, double seconds, bool listChunk = false) {
    // Bytes for one sample on every channel. Stereo at 16 bits gives 4, so 1.25 s at 44100 is
    // 55125 frames and 220500 data bytes; divided by the byte rate of 176400, that is 1.25 s
    // again.
    const int block = channels * bits / 8;
    const auto frames = std::uint32_t(rate * seconds);
    std::string fmt, body;
    Le(fmt, 1, 2);
    Le(fmt, channels, 2);
    Le(fmt, rate, 4);
    Le(fmt, std::uint64_t(rate) * block, 4);
    Le(fmt, block, 2);
    Le(fmt, bits, 2);
    body = "WAVEfmt ";
    Le(body, fmt.size(), 4);
    body += fmt;
    if (listChunk) {
        body += "LIST";
        // The chunk size says 5 though 6 bytes follow, since RIFF pads odd chunks to an even
        // length without counting the pad. A reader that steps on by the size alone lands on the
        // pad byte and misses the data chunk.
        Le(body, 5, 4);
        body += std::string("INFOx") + '\0';  // odd size, padded
    }
    body += "data";
    Le(body, std::uint64_t(frames) * block, 4);
    body += std::string(size_t(frames) * block, '\0');
    std::string out = "RIFF";
    // The RIFF size counts from "WAVE" on, leaving out the 8 bytes of the tag and of the size
    // itself.
    Le(out, body.size(), 4);
    return out + body;
}

// Just enough of an Ogg Vorbis stream: a first page with the identification header and a last
// page with the granule position.
std::string Ogg(int rate, std::uint64_t samples) {
    // Builds one page holding one packet. The packet's length goes into a single segment byte, so
    // it must stay below 255; the sequence number and checksum are left zero, which suits a reader
    // that does not check them.
    auto page = [](std::uint64_t granule, const std::string& packet) {
        std::string p = "OggS";
        p += '\0';
        p += '\0';
        Le(p, granule, 8);
        Le(p, 0x1234, 4);
        Le(p, 0, 4);
        Le(p, 0, 4);
        p += '\1';
        p += char(packet.size());
        return p + packet;
    };
    std::string id = "\x01vorbis";
    Le(id, 0, 4);
    id += '\2';
    Le(id, rate, 4);
    id += std::string(15, '\0');
    // The middle page carries half the samples, so a reader that stops at the first page with a
    // position gets 1.5 s for a 3 s stream. Only the last page gives the full length.
    return page(0, id) + page(samples / 2, std::string(40, 'x')) +
           page(samples, std::string(40, 'y'));
}

// Each test gets its own content folder with a 0.25 s click and a 2 s music clip, a fake server
// and a world with one source. The clips are written before the world loads them.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("vz-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Sounds");
        Write("Sounds/click.wav", Wav(8000, 1, 8, 0.25));
        Write("Sounds/music.wav", Wav(8000, 1, 8, 2.0));
        AudioServer::Install(&server);
        WorldOptions options;
        options.contentDir = dir.string();
        world = std::make_unique<World>(options);
        click = world->resources().Load<AudioClip>("Sounds/click");
        music = world->resources().Load<AudioClip>("Sounds/music");
        ASSERT_TRUE(click && music);
        source = world->CreateObject("Sfx")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        // The world goes first, while the server its sources play on is still installed. The pause
        // and the installed server are global, so both are put back or they would reach into the
        // next test.
        world.reset();
        AudioListener::SetPause(false);
        AudioServer::Install(nullptr);
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // Frames of the world, with the fake sound clock keeping pace.
    void Run(double seconds) {
        // Rounding keeps a product that falls just short of a whole number from losing a frame:
        // 0.1 s is 6 frames, 1/60 s is one. The world steps before the clock moves, so field
        // changes are handed on first.
        for (long i = 0; i < std::lround(seconds * 60); ++i) {
            world->Step(1.0f / 60.0f);
            server.Advance(1.0 / 60.0);
        }
    }
    std::vector<std::string> Sounding() const {
        std::vector<std::string> names;
        // Keeps the server's order and any repeats, because the tests compare whole lists.
        for (const auto& f : server.Sounding())
            names.push_back(std::filesystem::path(f).stem().string());
        return names;
    }
    using Names = std::vector<std::string>;

    QuietLog quiet;
    std::filesystem::path dir;
    FakeAudioServer server;
    std::unique_ptr<World> world;
    std::shared_ptr<AudioClip> click, music;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipLengthsComeFromTheHeadersAndABrokenFileIsNamed) {
    struct Case {
        const char* name;
        std::string bytes;
        float seconds;  // < 0: not known
    };
    const Case cases[] = {
        {"mono8.wav", Wav(8000, 1, 8, 0.5), 0.5f},
        {"stereo16.wav", Wav(44100, 2, 16, 1.25, true), 1.25f},
        {"music.ogg", Ogg(44100, std::uint64_t{44100} * 3), 3},
        {"truncated.wav", Wav(8000, 1, 8, 1).substr(0, 30), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        // The tolerance applies to the unknown case too: the result has to be -1, not just any
        // negative number.
        EXPECT_NEAR(AudioClip::ReadLength((dir / c.name).string()), c.seconds, 1e-3);
    }
    EXPECT_NEAR(click->length, 0.25f, 1e-3);
    EXPECT_EQ(click->path, "Sounds/click");
    Write("Sounds/noise.wav", "not a sound at all");
    EXPECT_EQ(world->resources().Load<AudioClip>("Sounds/noise"), nullptr);
    EXPECT_TRUE(Log::Contains("noise.wav is neither a WAV nor an Ogg sound"));
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheMainClip) {
    source->clip = music;
    source->Play();
    source->PlayOneShot(click);
    Run(0.1);
    source->PlayOneShot(click, 0.5f);
    EXPECT_EQ(Sounding(), (Names{"music", "click", "click"}));
    // Voices are numbered from 1 in the order they start: music is 1, the clicks 2 and 3. At 0.3 s
    // the first click is past its 0.25 s while the second has played 0.2 s.
    EXPECT_FLOAT_EQ(server.voice(3)->volume, 0.5f);
    Run(0.2);  // the first click has ended
    EXPECT_EQ(Sounding(), (Names{"music", "click"}));
    Run(0.1);
    EXPECT_EQ(Sounding(), (Names{"music"}));
    EXPECT_TRUE(source->isPlaying());
    Run(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ALoopGoesOnAndPlayAgainReplacesIt) {
    source->clip = music;
    source->loop = true;
    source->Play();
    // Five seconds take the 2 s clip past its end twice.
    Run(5);
    EXPECT_TRUE(source->isPlaying());
    source->Play();
    EXPECT_EQ(Sounding(), (Names{"music"}));
    // Volume written to the field reaches the voice on the next frame; one-shots keep their share.
    source->PlayOneShot(click, 0.5f);
    source->volume = 0.4f;
    Run(1 / 60.0);
    // Playing again took a new voice, so the music is now 2 and the one-shot 3. The one-shot's
    // volume is its own share times the source's: 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(server.voice(2)->volume, 0.4f);
    EXPECT_FLOAT_EQ(server.voice(3)->volume, 0.2f);
}

TEST_F(AudioTest, TheGlobalPauseHoldsEverythingIncludingSoundsStartedMeanwhile) {
    source->PlayOneShot(click);
    AudioSource* other = world->CreateObject("Music")->AddComponent<AudioSource>();
    other->clip = music;
    other->loop = true;
    other->Play();
    AudioListener::SetPause(true);
    source->PlayOneShot(click);
    // Four times the length of a click, so both would have ended by now had their clocks run.
    Run(1);
    EXPECT_TRUE(Sounding().empty());
    EXPECT_FALSE(source->isPlaying());
    AudioListener::SetPause(false);
    EXPECT_EQ(Sounding(), (Names{"click", "music", "click"}));  // nothing moved on while held
    // A source's own pause holds only it.
    other->Pause();
    // Long enough for both released clicks to finish, which leaves only the looping music, held by
    // its own pause.
    Run(0.5);
    EXPECT_TRUE(Sounding().empty());
    other->UnPause();
    EXPECT_EQ(Sounding(), (Names{"music"}));
}

TEST_F(AudioTest, StopDisableAndDestroySilenceASourceAndSourcesAddedLaterPlayOnEnable) {
    source->clip = music;
    source->Play();
    source->PlayOneShot(click);
    source->Stop();
    EXPECT_TRUE(Sounding().empty());
    EXPECT_FALSE(source->isPlaying());

    GameObject* machine = world->CreateObject("Machine");
    // Made inactive before the source is added, so that clip, loop and `playOnAwake` are all set
    // by the time the object is first enabled.
    machine->SetActive(false);
    auto* hum = machine->AddComponent<AudioSource>();
    hum->clip = music;
    hum->loop = true;
    hum->playOnAwake = true;
    EXPECT_TRUE(Sounding().empty());
    machine->SetActive(true);
    EXPECT_EQ(Sounding(), (Names{"music"}));
    machine->SetActive(false);
    EXPECT_TRUE(Sounding().empty());
    // Active again so that destroying it meets an enabled source. Silence is checked after one
    // frame here, but at once after `SetActive(false)`.
    machine->SetActive(true);
    Object::Destroy(machine);
    Run(1 / 60.0);
    EXPECT_TRUE(Sounding().empty());
}

TEST_F(AudioTest, EachSoundStartedIsTraced) {
    const std::string trace = (dir / "trace.jsonl").string();
    ASSERT_TRUE(Trace::Open(trace));
    source->PlayOneShot(click);
    source->clip = music;
    source->loop = true;
    source->Play();
    AudioServer::Install(nullptr);  // traced even where nothing plays
    source->PlayOneShot(click);
    // Closed before the reader opens the file, so that all three records are in it.
    Trace::Close();
    const TraceReader traced(trace);
    EXPECT_EQ(traced.unparsed(), std::vector<std::string>{});
    const std::vector<nlohmann::json> sounds = traced.OfKind("sound");
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]["clip"], "Sounds/click");
    EXPECT_EQ(sounds[1]["clip"], "Sounds/music");
    EXPECT_EQ(sounds[1]["loop"], true);
    EXPECT_EQ(sounds[2]["clip"], "Sounds/click");
}

}  // namespace
}  // namespace vz::test
