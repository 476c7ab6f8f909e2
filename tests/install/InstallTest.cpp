// The game installed as a Linux game: `cmake --install` into a scratch prefix gives a binary in
// games/ that finds its content beside it and runs headless to the main menu, a menu entry and
// AppStream metadata that the validators accept (where they are installed), a manual page that
// lists what --help lists, and no developer scene; the .deb that CPack makes unpacks into a
// tree whose game runs the same way, and lintian finds nothing in it (where installed).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Spawn.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Both tests lay the game out in a scratch directory, one with CMake's install step and one by
// unpacking the package CPack makes, and then start the binary from there through
// RunsFromItsOwnContent. The external tools write to one log file, which is printed when a step
// fails. They work on an existing build directory, since installing does not compile anything.
// Tools that may be absent are looked up on PATH first.
constexpr const char* kAppId = "com.pellowen.vezevizeror";

// Cuts PATH at its colons and tries each directory in turn. For "/usr/bin:/bin" the pieces start
// at 0 and 9; the next start, 14, lies beyond the length of 13 and ends the loop.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The stream-buffer iterators keep whitespace and line breaks as they are. A file that cannot be
// opened reads as "".
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The options a text names where `pattern`'s first group matches, in order of appearance.
std::set<std::string> OptionsIn(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.insert((*it)[1]);
    return found;
}

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vz_install_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        log = dir / "log.txt";
    }
    void TearDown() override {
        // A failed test leaves its directory behind, so the log and the installed tree can be
        // looked at.
        if (!HasFailure()) fs::remove_all(dir);
    }
    std::string Log() const { return Read(log); }

    // The installed game, headless, to the main menu; it must read the content installed
    // with it (`share` beside its `bin`), not the source tree's.
    void RunsFromItsOwnContent(const fs::path& root) {
        GameRun run("installed");
        run.Binary((root / "games/vezevizeror").string()).Output(log);
        ASSERT_EQ(run.Play({"--scene", "MainMenuScene", "--quit-after", "1"}), 0) << Log();
        const TraceReader trace = run.Trace();
        const std::string content = fs::weakly_canonical(root / "share/games/vezevizeror/content");
        EXPECT_TRUE(trace.Logged("content from " + content)) << Read(run.TracePath());
        EXPECT_EQ(trace.Scenes(), std::vector<std::string>{"MainMenuScene"});
        EXPECT_EQ(trace.Errors(), std::vector<std::string>{});
        EXPECT_EQ(trace.unparsed(), std::vector<std::string>{});
    }

    // What a player's game must not carry: the developers' pages.
    void HoldsNoDeveloperScene(const fs::path& root) {
        const fs::path content = root / "share/games/vezevizeror/content";
        ASSERT_TRUE(fs::is_directory(content / "Scenes"));
        for (const auto& entry : fs::recursive_directory_iterator(content)) {
            EXPECT_NE(entry.path().filename(), "Developer") << entry.path();
            EXPECT_NE(entry.path().filename(), "Ad Test Panel.json") << entry.path();
        }
    }

    fs::path dir, log;
};

TEST_F(InstallTest, InstalledIntoAPrefixItRunsAndItsDesktopFilesValidate) {
    const fs::path prefix = dir / "prefix";
    ASSERT_EQ(Spawn({VZ_CMAKE, "--install", VZ_BUILD_DIR, "--prefix", prefix.string()}, log), 0)
        << Log();
    const std::string id = kAppId;
    const fs::path desktop = prefix / "share/applications" / (id + ".desktop");
    const fs::path metainfo = prefix / "share/metainfo" / (id + ".metainfo.xml");
    const fs::path manual = prefix / "share/man/man6/vezevizeror.6.gz";
    for (const fs::path& file :
         {prefix / "games/vezevizeror",
          prefix / "share/games/vezevizeror/content/Scenes/build.json",
          prefix / "share/games/vezevizeror/screenshots/making.png",
          prefix / "share/icons/hicolor/scalable/apps" / (id + ".svg"), desktop, metainfo, manual,
          prefix / "share/doc/vezevizeror/copyright",
          prefix / "share/doc/vezevizeror/changelog.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    RunsFromItsOwnContent(prefix);
    HoldsNoDeveloperScene(prefix);
    // The menu entry starts the binary where it was installed, which need not be on PATH.
    EXPECT_NE(Read(desktop).find("Exec=" + (prefix / "games/vezevizeror").string() + "\n"),
              std::string::npos)
        << Read(desktop);

    // The manual page and --help come from one table; both must name every option.
    const fs::path page = dir / "vezevizeror.6";
    ASSERT_EQ(Spawn({"gzip", "-dc", manual.string()}, page), 0);
    const fs::path help = dir / "help.txt";
    ASSERT_EQ(Spawn({(prefix / "games/vezevizeror").string(), "--help"}, help), 0);
    const std::set<std::string> inHelp = OptionsIn(Read(help), std::regex(R"(\n  (--[a-z-]+))"));
    const std::set<std::string> inPage =
        OptionsIn(Read(page), std::regex(R"(\.TP\n\\fB((?:\\-|[a-z])+))"));
    std::set<std::string> pageOptions;
    for (const std::string& option : inPage)
        pageOptions.insert(std::regex_replace(option, std::regex(R"(\\-)"), "-"));
    EXPECT_GE(inHelp.size(), 10u) << Read(help);
    EXPECT_EQ(pageOptions, inHelp) << Read(page);

    if (OnPath("desktop-file-validate"))
        EXPECT_EQ(Spawn({"desktop-file-validate", desktop.string()}, log), 0) << Log();
    else
        std::printf("desktop-file-validate is not installed: the menu entry is not checked\n");
    // Offline: its web addresses (the home page, the published screenshots) are not fetched.
    // Clean means no error, warning or remark, pedantic ones included.
    if (OnPath("appstreamcli")) {
        const fs::path said = dir / "appstream.txt";
        EXPECT_EQ(
            Spawn({"appstreamcli", "validate", "--pedantic", "--no-net", metainfo.string()}, said),
            0)
            << Read(said);
        EXPECT_FALSE(std::regex_search(Read(said), std::regex(R"((^|\n)[EWIP]: )"))) << Read(said);
    } else
        std::printf("appstreamcli is not installed: the metadata is not checked\n");
}

TEST_F(InstallTest, TheDebianPackageHoldsTheGameAndWhatItNeeds) {
    if (!OnPath("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
    const fs::path out = dir / "deb";
    ASSERT_EQ(Spawn({VZ_CPACK, "-G", "DEB", "-B", out.string(), "--config",
                     std::string(VZ_BUILD_DIR) + "/CPackConfig.cmake"},
                    log),
              0)
        << Log();
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".deb") deb = entry.path();
    }
    ASSERT_FALSE(deb.empty()) << Log();

    const fs::path control = dir / "control.txt";
    ASSERT_EQ(Spawn({"dpkg-deb", "--field", deb.string(), "Package", "Depends"}, control), 0);
    const std::string fields = Read(control);
    EXPECT_NE(fields.find("Package: vezevizeror"), std::string::npos) << fields;
    for (const char* needed : {"libsdl2-2.0-0", "libsdl2-image", "libcurl4", "fonts-comic-neue"})
        EXPECT_NE(fields.find(needed), std::string::npos) << needed << " in " << fields;

    const fs::path root = dir / "root";
    ASSERT_EQ(Spawn({"dpkg-deb", "-x", deb.string(), root.string()}, log), 0) << Log();
    const fs::path desktop = root / "usr/share/applications" / (std::string(kAppId) + ".desktop");
    EXPECT_TRUE(fs::is_regular_file(desktop));
    EXPECT_NE(Read(desktop).find("Exec=/usr/games/vezevizeror\n"), std::string::npos)
        << Read(desktop);
    RunsFromItsOwnContent(root / "usr");
    HoldsNoDeveloperScene(root / "usr");

    // Errors and warnings at lintian's default level (run as root it says so, in no tag's form).
#ifdef VZ_INSTRUMENTED_BUILD
    std::printf("a sanitizer's build: lintian checks the release build's package\n");
#else
    if (OnPath("lintian")) {
        const fs::path said = dir / "lintian.txt";
        EXPECT_EQ(Spawn({"lintian", "--fail-on", "error,warning", deb.string()}, said), 0)
            << Read(said);
        EXPECT_FALSE(std::regex_search(Read(said), std::regex(R"((^|\n)[EW]: )"))) << Read(said);
    } else {
        std::printf("lintian is not installed: the package is not checked\n");
    }
#endif
}

}  // namespace
}  // namespace vz::test
