// Every sound in the content is about as loud as the others where it is heard: each clip is
// played through the game's own mixer at the volume the game plays it at, and its loudness is
// the strongest 400 ms of it (the span over which the ear adds a sound up), as RMS in dB of
// full scale. A clip shorter than that counts as the same span with silence after it, as it is
// heard: a click is short, and no louder for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backend/Mixer.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kWindow = kRate * 4 / 10;
// The band round the music a clip lies in, in dB.
constexpr float kAbove = 6, kBelow = 9;

// The loudness of one clip at `volume`, in dBFS; the clip's seconds in `seconds`.
float Loudness(backend::Mixer& mixer, const fs::path& file, float volume, float& seconds) {
    std::string error;
    const backend::ClipId clip = mixer.LoadClip(file.string(), &error);
    EXPECT_NE(clip, 0u) << error;
    if (!clip) return -200;
    seconds = mixer.ClipSeconds(clip);
    const int samples = int(std::ceil(seconds * kRate)) + kWindow;
    std::vector<int16_t> out(size_t(samples), 0);
    EXPECT_NE(mixer.PlayClip(clip, volume, false), 0);
    mixer.Render(out.data(), samples);
    mixer.FreeClip(clip);
    // A running sum of squares over the window, stepped a sample at a time.
    double sum = 0, best = 0;
    for (int i = 0; i < samples; ++i) {
        const double v = out[size_t(i)] / 32768.0;
        sum += v * v;
        if (i >= kWindow) {
            const double gone = out[size_t(i - kWindow)] / 32768.0;
            sum -= gone * gone;
        }
        best = std::max(best, sum);
    }
    return float(10 * std::log10(std::max(best / kWindow, 1e-20)));
}

// The music player's volume, as "Prefabs/Music" sets it.
float MusicVolume() {
    std::ifstream in(fs::path(VZ_CONTENT_DIR) / "Prefabs" / "Music.json");
    const nlohmann::json music = nlohmann::json::parse(in, nullptr, false, true);
    for (const auto& c : music["object"].value("components", nlohmann::json::array()))
        if (c.value("type", "") == "AudioSource") return c.value("volume", 1.0f);
    ADD_FAILURE() << "no music player in Prefabs/Music";
    return 1;
}

TEST(SoundLoudnessTest, EverySoundIsWithinAnEvenBandOfTheOthers) {
    auto mixer = backend::Mixer::CreateDetached();
    ASSERT_TRUE(mixer);
    const float musicVolume = MusicVolume();
    struct Figure {
        std::string name;
        float loudness, seconds;
    };
    std::vector<Figure> figures;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(VZ_CONTENT_DIR) / "Sounds")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".wav" && ext != ".ogg") continue;
        const std::string name = fs::relative(entry.path(), VZ_CONTENT_DIR).string();
        const bool music = entry.path().stem() == "Music";
        float seconds = 0;
        const float loudness = Loudness(*mixer, entry.path(), music ? musicVolume : 1, seconds);
        figures.push_back({name, loudness, seconds});
    }
    ASSERT_GT(figures.size(), 10u);
    std::sort(figures.begin(), figures.end(),
              [](const Figure& a, const Figure& b) { return a.loudness > b.loudness; });
    float music = 0;
    for (const Figure& f : figures) {
        std::printf("%-36s %6.2f s %7.1f dBFS\n", f.name.c_str(), f.seconds, f.loudness);
        if (f.name.find("Music") != std::string::npos) music = f.loudness;
    }
    // Even against the music that plays under them all: none stands out above it, and none
    // is lost under it.
    for (const Figure& f : figures) {
        EXPECT_LE(f.loudness, music + kAbove) << f.name;
        EXPECT_GE(f.loudness, music - kBelow) << f.name;
    }
}

}  // namespace
}  // namespace vz::test
