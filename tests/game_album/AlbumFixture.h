// Album tests' folders and pictures: a scratch data folder and picture folder for the run's
// album, JPEG files written as the camera and the keeper write them, written at a given age.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Jpeg.h"
#include "game/state/Album.h"
#include "tests/support/ScratchData.h"

namespace vz::test {

namespace fs = std::filesystem;

inline std::vector<std::uint8_t> SmallJpeg(int w, int h, std::uint8_t shade) {
    std::vector<std::uint8_t> rgb(size_t(w) * size_t(h) * 3, shade), jpeg;
    EXPECT_TRUE(EncodeJpeg(rgb.data(), w, h, 85, jpeg, nullptr));
    return jpeg;
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Whether two cards carry the same: choices and every part, in order.
inline bool SameCard(const AlbumCard& a, const AlbumCard& b) {
    auto same = [](const CandyPart& x, const CandyPart& y) {
        return x.name == y.name && x.picture == y.picture && x.position == y.position &&
               x.size == y.size && x.turn == y.turn && x.scale == y.scale;
    };
    return a.flavorNum == b.flavorNum && a.stickNum == b.stickNum && a.shapeNum == b.shapeNum &&
           std::equal(a.parts.begin(), a.parts.end(), b.parts.begin(), b.parts.end(), same);
}

// How many log lines so far name `what`.
inline int LinesNaming(const std::string& what) {
    int n = 0;
    for (const LogLine& line : Log::Lines()) n += line.text.find(what) != std::string::npos;
    return n;
}

// The game's album folders pointed at a scratch folder of the test's own for its length.
class AlbumFolders {
  public:
    AlbumFolders() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               ("vz-album-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "pictures");
        Files::SetDataFolder((root / "data").string());
        Files::SetPicturesFolder((root / "pictures").string());
    }
    ~AlbumFolders() {
        Files::SetDataFolder(ScratchDataFolder());
        Files::SetPicturesFolder("");
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    AlbumFolders(const AlbumFolders&) = delete;
    AlbumFolders& operator=(const AlbumFolders&) = delete;

    static std::time_t HoursAgo(int hours) {
        return std::time(nullptr) - std::time_t(hours) * 3600;
    }

    // A photo as the camera saves it, written `hours` ago.
    fs::path Photo(const std::string& stamp, int hours, std::uint8_t shade = 90) const {
        const fs::path file = fs::path(Album::PhotoFolder()) / ("VezeviZeror" + stamp + ".jpg");
        WriteBytes(file, AsText(SmallJpeg(96, 64, shade)));
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(hours));
        return file;
    }
    // A card as the keeper keeps it, made `hours` ago.
    void Card(const AlbumCard& card, int hours) const {
        std::string error;
        ASSERT_TRUE(Album::ForGame().Keep(card, SmallJpeg(60, 80, 200), HoursAgo(hours), &error))
            << error;
    }

    fs::path root;
};

}  // namespace vz::test
