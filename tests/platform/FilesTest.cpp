// Files: date-time text for file names, atomic whole-file writes, folders, and where the data
// and picture folders are.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "engine/platform/Files.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/ScratchData.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {
namespace fs = std::filesystem;

// Checks the text, writing and folder helpers of Files against a real temporary directory. Moment
// turns an ordinary calendar date into the std::tm that the pattern test formats, while the zone
// test starts from seconds since the epoch. The time zone, the home and XDG variables and the data
// folder belong to the whole process, so the tests that change them put them back before they end.
std::tm Moment(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as year 124, month
    // 2.
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(FilesTest, DateTimePatterns) {
    struct Case {
        std::tm when;
        const char* pattern;
        const char* text;
    };
    // Case matters in a pattern: MM is the month and mm the minute, so 14:07:09 on 5 March starts
    // with 03 and has 07 after the hour. Fields are padded with zeros, HH runs to 23, and text
    // that is no field, such as the file name's prefix and ending, is copied through.
    const Case cases[] = {
        {Moment(2024, 3, 5, 14, 7, 9), "MMddyyyyHHmmss", "03052024140709"},
        {Moment(2023, 12, 31, 0, 0, 0), "MMddyyyyHHmmss", "12312023000000"},
        {Moment(2024, 3, 5, 14, 7, 9),
         "VezeviZeror"
         "MMddyyyyHHmmss"
         ".jpg",
         "VezeviZeror03052024140709.jpg"},
        {Moment(2024, 3, 5, 9, 7, 9), "yyyy-MM-dd HH:mm:ss", "2024-03-05 09:07:09"},
        {Moment(987, 1, 2, 3, 4, 5), "yyyy M d", "0987 M d"},  // lone letters stay as they are
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Files::FormatDateTime(c.pattern, c.when), c.text);
    }
}

TEST(FilesTest, LocalTimeUsesTheLocalZone) {
    const std::time_t when = 1709647629;  // 2024-03-05 14:07:09 UTC
    {
        // ScopedEnv changes only the variable; tzset makes the C library read it. The last tzset
        // of the test runs after both scopes have closed, so the library goes back to the zone
        // that was set before.
        ScopedEnv tz("TZ", "UTC0");
        ::tzset();
        EXPECT_EQ(Files::FormatLocalTime("MMddyyyyHHmmss", when), "03052024140709");
    }
    {
        // A POSIX offset is what must be added to local time to reach UTC, so -3 is ahead of UTC
        // and 14:07:09 becomes 17:07:09.
        ScopedEnv tz("TZ", "XST-3");  // three hours east
        ::tzset();
        EXPECT_EQ(Files::FormatLocalTime("MMddyyyyHHmmss", when), "03052024170709");
    }
    ::tzset();
}

TEST(FilesTest, WritesReplaceWholeFilesAndAFailedWriteLeavesTheOldOne) {
    QuietLog quiet;
    const fs::path dir = FreshFolder("files");
    const std::string file = (dir / "VezeviZeror01012024000000.jpg").string();
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0x00, 0xFF, 0xD9};
    ASSERT_TRUE(Files::WriteAll(file, "a longer first version"));
    // The second content has 5 bytes against the first's 22, so any leftover tail would show up in
    // the read below. Its zero byte would also cut the data short if it were handled as a C
    // string.
    ASSERT_TRUE(Files::WriteAll(file, jpeg));
    EXPECT_EQ(Files::ReadAll(file), std::string(jpeg.begin(), jpeg.end()));
    EXPECT_FALSE(fs::exists(file + ".tmp"));

    // A temporary file that cannot be made stops the write before the old file is touched.
    fs::create_directories(file + ".tmp");
    // A folder now holds the temporary name, and a folder cannot be opened as a file for writing.
    EXPECT_FALSE(Files::WriteAll(file, "new"));
    EXPECT_EQ(Files::ReadAll(file), std::string(jpeg.begin(), jpeg.end()));
    EXPECT_TRUE(Log::Contains("files: cannot write " + file));

    // With the log emptied, the path found below must come from this write, which fails because
    // WriteAll does not make the missing parent folder.
    Log::ClearLines();
    const std::string nowhere = (dir / "missing" / "x.jpg").string();
    EXPECT_FALSE(Files::WriteAll(nowhere, "x"));
    EXPECT_TRUE(Log::Contains(nowhere));
    EXPECT_EQ(Files::ReadAll(nowhere), std::nullopt);
    fs::remove_all(dir);
}

TEST(FilesTest, FoldersAreMadeWithTheirParents) {
    QuietLog quiet;
    const fs::path dir = FreshFolder("folders");
    const std::string deep = (dir / "VezeviZeror" / "a" / "b").string();
    EXPECT_FALSE(Files::IsDirectory(deep));
    EXPECT_TRUE(Files::CreateDirectories(deep));
    EXPECT_TRUE(Files::IsDirectory(deep));
    EXPECT_TRUE(Files::CreateDirectories(deep));  // already there

    std::ofstream(dir / "plain") << "x";
    EXPECT_FALSE(Files::IsDirectory((dir / "plain").string()));
    EXPECT_FALSE(Files::CreateDirectories((dir / "plain" / "sub").string()));
    EXPECT_TRUE(Log::Contains("cannot create folder"));
    fs::remove_all(dir);
}

TEST(FilesTest, DataAndPictureFoldersFollowTheUsersSettings) {
    const fs::path home = FreshFolder("home");
    ScopedEnv homeEnv("HOME", home.string());
    // With this unset, the user-dirs.dirs lookup falls to .config under the home folder, which is
    // where the loop below writes its files.
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    // The test programs' own scratch data folder stands aside while the user's is looked for.
    Files::SetDataFolder("");
    {
        ScopedEnv data("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(Files::PersistentDataFolder("VezeviZeror"),
                  home.string() + "/.local/share/VezeviZeror");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(Files::PersistentDataFolder("VezeviZeror"), "/srv/data/VezeviZeror");
        // --data-dir's folder is used as it is given, whatever the environment says.
        Files::SetDataFolder("/tmp/given");
        EXPECT_EQ(Files::PersistentDataFolder("VezeviZeror"), "/tmp/given");
    }
    // Undoes both the empty setting and /tmp/given, which would otherwise stay in force for later
    // tests in this process.
    Files::SetDataFolder(ScratchDataFolder());

    struct Case {
        const char* userDirs;  // null: no user-dirs.dirs at all
        std::string pictures;
    };
    // A trailing slash is dropped, a commented-out line does not count, and an unquoted relative
    // path falls back to Pictures under the home folder.
    const Case cases[] = {
        {nullptr, home.string() + "/Pictures"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home.string() + "/Bilder"},
        {"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
        {"# XDG_PICTURES_DIR=\"$HOME/Old\"\n", home.string() + "/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", home.string() + "/Pictures"},  // switched off
        {"XDG_PICTURES_DIR=relative/path\n", home.string() + "/Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userDirs ? c.userDirs : "(none)");
        // Each case starts without the file of the one before, so a null case really finds none.
        fs::remove_all(home / ".config");
        if (c.userDirs) {
            fs::create_directories(home / ".config");
            std::ofstream(home / ".config" / "user-dirs.dirs") << c.userDirs;
        }
        EXPECT_EQ(Files::PicturesFolder(), c.pictures);
    }
    fs::remove_all(home);
}

}  // namespace
}  // namespace vz::test
