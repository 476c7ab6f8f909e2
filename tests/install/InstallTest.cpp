// The game installed as a Linux program: `cmake --install` into a scratch prefix gives a binary
// that finds its content beside it and runs headless to the main menu, a menu entry and
// AppStream metadata that the validators accept (where they are installed), and the .deb that
// CPack makes unpacks into a tree whose game runs the same way (where dpkg-deb is installed).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        run.Binary((root / "bin/vezevizeror").string()).Output(log);
        ASSERT_EQ(run.Play({"--scene", "MainMenuScene", "--quit-after", "1"}), 0) << Log();
        const TraceReader trace = run.Trace();
        // Symbolic links in the path, such as a linked temp directory, are resolved before it is
        // compared with the logged one. The weak form also accepts a path that does not exist, so
        // missing content fails the check below instead of throwing.
        const std::string content = fs::weakly_canonical(root / "share/vezevizeror/content");
        EXPECT_TRUE(trace.Logged("content from " + content)) << Read(run.TracePath());
        EXPECT_EQ(trace.Scenes(), std::vector<std::string>{"MainMenuScene"});
        EXPECT_EQ(trace.Errors(), std::vector<std::string>{});
        EXPECT_EQ(trace.unparsed(), std::vector<std::string>{});
    }

    fs::path dir, log;
};

TEST_F(InstallTest, InstalledIntoAPrefixItRunsAndItsDesktopFilesValidate) {
    const fs::path prefix = dir / "prefix";
    // Asserted, because everything below needs the installed tree.
    ASSERT_EQ(Spawn({VZ_CMAKE, "--install", VZ_BUILD_DIR, "--prefix", prefix.string()}, log), 0)
        << Log();
    const std::string id = kAppId;
    const fs::path desktop = prefix / "share/applications" / (id + ".desktop");
    const fs::path metainfo = prefix / "share/metainfo" / (id + ".metainfo.xml");
    for (const fs::path& file :
         {prefix / "bin/vezevizeror", prefix / "share/vezevizeror/content/Scenes/build.json",
          prefix / "share/icons/hicolor/scalable/apps" / (id + ".svg"), desktop, metainfo}) {
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    RunsFromItsOwnContent(prefix);

    // A missing validator only prints a note, so the install and the run above still count on a
    // machine without it.
    if (OnPath("desktop-file-validate"))
        EXPECT_EQ(Spawn({"desktop-file-validate", desktop.string()}, log), 0) << Log();
    else
        std::printf("desktop-file-validate is not installed: the menu entry is not checked\n");
    if (OnPath("appstreamcli"))
        EXPECT_EQ(Spawn({"appstreamcli", "validate", "--no-net", metainfo.string()}, log), 0)
            << Log();
    else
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
    // CPack keeps its working files in the same directory, so the package is picked by its
    // extension.
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".deb") deb = entry.path();
    }
    ASSERT_FALSE(deb.empty()) << Log();

    const fs::path control = dir / "control.txt";
    // Asked for two fields, dpkg-deb prints each with its name in front, which the "Package: "
    // check relies on. The output goes to a file of its own, apart from the log.
    ASSERT_EQ(Spawn({"dpkg-deb", "--field", deb.string(), "Package", "Depends"}, control), 0);
    const std::string fields = Read(control);
    EXPECT_NE(fields.find("Package: vezevizeror"), std::string::npos) << fields;
    // Parts of names are enough, so "libcurl4" also matches a longer package name such as
    // libcurl4t64.
    for (const char* needed : {"libsdl2-2.0-0", "libsdl2-image", "libcurl4", "fonts-comic-neue"})
        EXPECT_NE(fields.find(needed), std::string::npos) << needed << " in " << fields;

    const fs::path root = dir / "root";
    // -x only unpacks the files: it needs no root rights, runs no package scripts and installs
    // none of the dependencies. The package's files sit under usr, which therefore takes the place
    // of the prefix below.
    ASSERT_EQ(Spawn({"dpkg-deb", "-x", deb.string(), root.string()}, log), 0) << Log();
    EXPECT_TRUE(
        fs::is_regular_file(root / "usr/share/applications" / (std::string(kAppId) + ".desktop")));
    RunsFromItsOwnContent(root / "usr");
}

}  // namespace
}  // namespace vz::test
