// Every sound in the content is mono at the mixer's rate: the mixer mixes in mono to keep
// decoded sounds small, so a stereo file would lose its sides and a file at another rate would
// be resampled on every load.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace vz::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kMixerRate = 44100;

std::uint32_t Le(const std::string& bytes, size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(bytes[at + i]);
    return v;
}

// Channels and rate from a WAV's format chunk or an Ogg Vorbis identification header; false
// when the header cannot be read.
bool Format(const fs::path& file, std::uint32_t& channels, std::uint32_t& rate) {
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    if (head.compare(0, 4, "RIFF") == 0) {
        const size_t fmt = head.find("fmt ");
        if (fmt == std::string::npos || fmt + 16 > head.size()) return false;
        channels = Le(head, fmt + 10, 2);
        rate = Le(head, fmt + 12, 4);
        return true;
    }
    const size_t vorbis = head.find("\x01vorbis");
    if (vorbis == std::string::npos || vorbis + 16 > head.size()) return false;
    channels = Le(head, vorbis + 11, 1);
    rate = Le(head, vorbis + 12, 4);
    return true;
}

TEST(SoundFormatTest, EverySoundIsMonoAtTheMixersRate) {
    int sounds = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(VZ_CONTENT_DIR) / "Sounds")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".wav" && ext != ".ogg") continue;
        ++sounds;
        std::uint32_t channels = 0, rate = 0;
        ASSERT_TRUE(Format(entry.path(), channels, rate)) << entry.path();
        EXPECT_EQ(channels, 1u) << entry.path();
        EXPECT_EQ(rate, kMixerRate) << entry.path();
    }
    EXPECT_GT(sounds, 0) << "no sounds found";
}

}  // namespace
}  // namespace vz::test
