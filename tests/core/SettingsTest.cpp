// Stored settings: defaults, round trip, atomic saving and damaged files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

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
    static std::string ReadFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Temporary files left in the folder: a save leaves none, whether it worked or not.
    static int Temporaries(const fs::path& folder) {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            n += entry.path().extension() == ".tmp";
        return n;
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
    EXPECT_EQ(Temporaries(dir), 0);
}

// Storing the value a key already holds leaves the file alone; a new value rewrites it.
TEST_F(SettingsTest, StoringTheValueAKeyHoldsDoesNotRewriteTheFile) {
    Settings s(dir.string());
    s.SetInt("FromGamePlay", 0);
    // Changes the file behind the back of s, which has no Marker in memory. Marker therefore
    // survives exactly as long as s does not write.
    WriteFile(R"({"FromGamePlay": 0, "Marker": 5})");
    s.SetInt("FromGamePlay", 0);
    EXPECT_EQ(Settings(dir.string()).GetInt("Marker"), 5);
    // A rewrite puts out only what s holds in memory, so Marker disappears.
    s.SetInt("FromGamePlay", 1);
    EXPECT_FALSE(Settings(dir.string()).HasKey("Marker"));
}

// A key that JSON cannot hold (from --setting, say) is refused, so the others still save.
TEST_F(SettingsTest, AKeyThatIsNotTextIsRefusedAndTheOthersStillSave) {
    {
        Settings s(dir.string());
        // These bytes never occur in UTF-8. The key has to be refused here, since once held it
        // would spoil the later save of Mfx too.
        s.SetInt("\xff\xfe", 1);
        EXPECT_FALSE(s.HasKey("\xff\xfe"));
        s.SetInt("Mfx", 1);
    }
    EXPECT_EQ(Settings(dir.string()).GetInt("Mfx"), 1);
}

TEST_F(SettingsTest, DamagedFilesGiveDefaultsOneLogLineAndEachIsKeptAside) {
    // The order matters: all cases share one folder, and the number in each kept name depends on
    // the copies left by the cases before it.
    const struct {
        std::string text, keptAs;
    } damaged[] = {
        {"{\"Mfx\": 1, \"Sf", "settings.json.corrupt"},          // cut off mid-write
        {"\x01\x02garbage\xff\xfe", "settings.json.corrupt.2"},  // garbage
        {"[1, 2, 3]", "settings.json.corrupt.3"},                // valid JSON, wrong shape
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.text);
        Log::ClearLines();
        WriteFile(c.text);
        Settings s(dir.string());
        EXPECT_EQ(s.GetInt("Mfx"), 0);
        EXPECT_EQ(Log::Lines().size(), 1u);
        // A later corruption never replaces the copy of an earlier one.
        EXPECT_EQ(ReadFile(dir / c.keptAs), c.text);
        s.SetInt("Sfx", 1);  // and the game can store again
        EXPECT_EQ(Settings(dir.string()).GetInt("Sfx"), 1);
    }
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsLeftAloneAndNotWrittenOver) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"a folder", [](const fs::path& f) { fs::create_directories(f); }},
        {"no read permission",
         [](const fs::path& f) {
             std::ofstream(f) << R"({"Mfx": 5})";
             fs::permissions(f, fs::perms::none);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "no read permission" && ::geteuid() == 0)
            continue;  // root reads all
        fs::create_directories(dir);
        const fs::path file = dir / "settings.json";
        // Looks at the type without opening the file, since opening a FIFO could block.
        const auto type = [&] { return fs::symlink_status(file).type(); };
        c.make(file);
        const fs::file_type before = type();
        Log::ClearLines();
        Settings s(dir.string());  // returns at once, even for a FIFO with no writer
        EXPECT_EQ(s.GetInt("Mfx"), 0);
        EXPECT_TRUE(Log::Contains("cannot be read"))
            << (Log::Lines().empty() ? "" : Log::Lines()[0].text);
        s.SetInt("Mfx", 1);  // kept in memory only
        EXPECT_EQ(s.GetInt("Mfx"), 1);
        // A save that renamed a new file into place would have turned the FIFO into a regular
        // file.
        EXPECT_EQ(type(), before);
        EXPECT_FALSE(fs::exists(dir / "settings.json.corrupt"));
        // Gives the owner access again, which the read below and the clean-up of the folder need.
        fs::permissions(file, fs::perms::owner_all);
        // Only the regular file is read back: a FIFO without a writer would block here, and a
        // folder has no text.
        if (before == fs::file_type::regular) EXPECT_EQ(ReadFile(file), R"({"Mfx": 5})");
        fs::remove_all(dir);
    }
}

TEST_F(SettingsTest, AFailedSaveKeepsTheOldFileAndTheValuesAndTheNextWriteTriesAgain) {
    const struct {
        const char* what;
        std::function<void()> block, unblock;
    } cases[] = {
        // The file was swapped for a symbolic link: saving through it, or renaming over it,
        // would write wherever it points.
        {"file become a symbolic link",
         [&] {
             fs::rename(dir / "settings.json", dir / "real.json");
             fs::create_symlink("real.json", dir / "settings.json");
         },
         [&] {
             fs::remove(dir / "settings.json");
             fs::rename(dir / "real.json", dir / "settings.json");
         }},
        // The disk fills up part way: the file size limit cuts the write short as a full disk
        // would.
        {"write cut short",
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit small{64, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [] {
             const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &none);
         }},
    };
    const std::string longKey(200, 'k');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        Settings s(dir.string());
        s.SetInt("Mfx", 1);
        const std::string saved = ReadFile(dir / "settings.json");
        Log::ClearLines();
        c.block();
        s.SetInt(longKey, 2);
        c.unblock();
        EXPECT_TRUE(Log::Contains("settings could not be saved to " +
                                  (dir / "settings.json").string() + ": "));
        EXPECT_EQ(ReadFile(dir / "settings.json"), saved);
        EXPECT_EQ(Temporaries(dir), 0);
        EXPECT_EQ(s.GetInt(longKey), 2);
        s.SetInt("Mfx", 1);  // the value it has, but the failed save is still owed
        EXPECT_EQ(Settings(dir.string()).GetInt(longKey), 2);
        s.SetInt("Sfx", 1);
        Settings again(dir.string());
        EXPECT_EQ(again.GetInt(longKey) + again.GetInt("Sfx") + again.GetInt("Mfx"), 4);
    }
}

TEST_F(SettingsTest, ValuesAnIntCannotHoldAreIgnoredWithTheirKeyNamedButKeptInTheFile) {
    WriteFile(R"({"Mfx": 1, "Sfx": "loud", "PP Accepted": 1.5, "Wraps": 4294967297,
                  "Top": 2147483648, "Bottom": -2147483649, "Max": 2147483647, "Min": -2147483648,
                  "Newer": {"level": [1, 2]}})");
    Settings s(dir.string());
    EXPECT_EQ(s.GetInt("Mfx"), 1);
    EXPECT_EQ(s.GetInt("Max"), 2147483647);
    EXPECT_EQ(s.GetInt("Min"), -2147483647 - 1);
    for (const char* key : {"Sfx", "PP Accepted", "Wraps", "Top", "Bottom"}) {
        EXPECT_FALSE(s.HasKey(key)) << key;
        EXPECT_TRUE(Log::Contains(std::string("key \"") + key + "\" is ")) << key;
    }
    EXPECT_TRUE(Log::Contains("key \"Wraps\" is out of range"));

    // A save writes them back as they were, until the game sets or deletes the key itself.
    s.SetInt("Mfx", 2);
    s.SetInt("Top", 7);
    s.DeleteKey("Bottom");
    const auto saved = nlohmann::json::parse(ReadFile(dir / "settings.json"));
    EXPECT_EQ(saved["Sfx"], "loud");
    EXPECT_EQ(saved["PP Accepted"], 1.5);
    EXPECT_EQ(saved["Wraps"], 4294967297u);
    EXPECT_EQ(saved["Newer"], nlohmann::json::parse(R"({"level": [1, 2]})"));
    EXPECT_EQ(saved["Top"], 7);
    EXPECT_FALSE(saved.contains("Bottom"));
    EXPECT_EQ(saved["Mfx"], 2);
}

// A key given twice would lose one of its values without a word: the file is kept aside whole.
TEST_F(SettingsTest, AKeyGivenTwiceSetsTheFileAside) {
    WriteFile(R"({"Mfx": 1, "Mfx": 0})");
    Settings s(dir.string());
    EXPECT_FALSE(s.HasKey("Mfx"));
    EXPECT_TRUE(Log::Contains("the key \"Mfx\" is given twice"));
    EXPECT_EQ(ReadFile(dir / "settings.json.corrupt"), R"({"Mfx": 1, "Mfx": 0})");
}

// A name planted beside the file, where a save once made its temporary file, is neither written
// through nor renamed into place: the save makes a name of its own, exclusively.
TEST_F(SettingsTest, ASavePassesByWhatIsPlantedBesideTheFile) {
    fs::create_directories(dir);
    std::ofstream(dir / "victim") << "keep";
    fs::create_symlink("victim", dir / "settings.json.tmp");
    Settings s(dir.string());
    s.SetInt("Mfx", 1);
    EXPECT_EQ(ReadFile(dir / "victim"), "keep");
    EXPECT_EQ(fs::symlink_status(dir / "settings.json").type(), fs::file_type::regular);
    EXPECT_EQ(Settings(dir.string()).GetInt("Mfx"), 1);
}

}  // namespace
}  // namespace vz::test
