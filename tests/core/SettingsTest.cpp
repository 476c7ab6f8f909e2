// Stored settings: defaults, round trip, atomic saving and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Settings.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {
namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vz-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void WriteFile(const std::string& text) {
        fs::create_directories(dir);
        std::ofstream(dir / "settings.json") << text;
    }
    QuietLog quiet;
    fs::path dir;
};

TEST_F(SettingsTest, MissingKeysReadZeroAndWritesSurviveARestart) {
    {
        Settings s(dir.string());
        EXPECT_EQ(s.GetInt("Mfx"), 0);
        EXPECT_EQ(s.GetInt("Mfx", 7), 7);
        s.SetInt("Mfx", 1);
        EXPECT_EQ(s.Toggle("Sfx"), 1);
        EXPECT_EQ(s.Toggle("Sfx"), 0);
        s.SetInt("PP Accepted", 1);
    }
    Settings again(dir.string());
    EXPECT_EQ(again.GetInt("Mfx"), 1);
    EXPECT_EQ(again.GetInt("Sfx"), 0);
    EXPECT_TRUE(again.HasKey("Sfx"));
    EXPECT_EQ(again.GetInt("PP Accepted"), 1);
    EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));
}

TEST_F(SettingsTest, DamagedFilesGiveDefaultsOneLogLineAndAreKeptAside) {
    const std::vector<std::string> damaged = {
        "{\"Mfx\": 1, \"Sf",        // cut off mid-write
        "\x01\x02garbage\xff\xfe",  // garbage
        "[1, 2, 3]",                // valid JSON, wrong shape
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        Log::ClearLines();
        WriteFile(text);
        Settings s(dir.string());
        EXPECT_EQ(s.GetInt("Mfx"), 0);
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_TRUE(fs::exists(dir / "settings.json.corrupt"));
        s.SetInt("Sfx", 1);  // and the game can store again
        EXPECT_EQ(Settings(dir.string()).GetInt("Sfx"), 1);
        fs::remove_all(dir);
    }
}

TEST_F(SettingsTest, NonIntegerValuesAreIgnoredOthersKept) {
    WriteFile(R"({"Mfx": 1, "Sfx": "loud", "PP Accepted": 1.5})");
    Settings s(dir.string());
    EXPECT_EQ(s.GetInt("Mfx"), 1);
    EXPECT_EQ(s.GetInt("Sfx"), 0);
    EXPECT_FALSE(s.HasKey("PP Accepted"));
}

}  // namespace
}  // namespace vz::test
