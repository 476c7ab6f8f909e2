// The game installed as a Linux program: `cmake --install` into a scratch prefix gives a binary
// that finds its content beside it and runs headless to the main menu, a menu entry and
// AppStream metadata that the validators accept (where they are installed), and the .deb that
// CPack makes unpacks into a tree whose game runs the same way (where dpkg-deb is installed).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vz::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppId = "com.pellowen.vezevizeror";

// Runs a program (looked up in PATH) with its output in `log`; its exit status, or -1.
int RunProgram(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
        if (!HasFailure()) fs::remove_all(dir);
    }
    std::string Log() const { return Read(log); }

    // The installed game, headless, to the main menu; it must read the content installed
    // with it (`share` beside its `bin`), not the source tree's.
    void RunsFromItsOwnContent(const fs::path& root) {
        const fs::path trace = dir / "trace.jsonl";
        ASSERT_EQ(RunProgram({(root / "bin/vezevizeror").string(), "--headless", "--scene",
                              "MainMenuScene", "--quit-after", "1", "--settings-dir",
                              (dir / "settings").string(), "--pictures-dir",
                              (dir / "pictures").string(), "--trace", trace.string()},
                             log),
                  0)
            << Log();
        const std::string lines = Read(trace);
        const std::string content = fs::weakly_canonical(root / "share/vezevizeror/content");
        EXPECT_NE(lines.find("content from " + content), std::string::npos) << lines;
        EXPECT_NE(lines.find(R"("kind":"scene")"), std::string::npos) << lines;
        EXPECT_NE(lines.find(R"("name":"MainMenuScene")"), std::string::npos) << lines;
        EXPECT_EQ(lines.find(R"("level":"error")"), std::string::npos) << lines;
    }

    fs::path dir, log;
};

TEST_F(InstallTest, InstalledIntoAPrefixItRunsAndItsDesktopFilesValidate) {
    const fs::path prefix = dir / "prefix";
    ASSERT_EQ(RunProgram({VZ_CMAKE, "--install", VZ_BUILD_DIR, "--prefix", prefix.string()}, log),
              0)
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

    if (OnPath("desktop-file-validate"))
        EXPECT_EQ(RunProgram({"desktop-file-validate", desktop.string()}, log), 0) << Log();
    else
        std::printf("desktop-file-validate is not installed: the menu entry is not checked\n");
    if (OnPath("appstreamcli"))
        EXPECT_EQ(RunProgram({"appstreamcli", "validate", "--no-net", metainfo.string()}, log), 0)
            << Log();
    else
        std::printf("appstreamcli is not installed: the metadata is not checked\n");
}

TEST_F(InstallTest, TheDebianPackageHoldsTheGameAndWhatItNeeds) {
    if (!OnPath("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
    const fs::path out = dir / "deb";
    ASSERT_EQ(RunProgram({VZ_CPACK, "-G", "DEB", "-B", out.string(), "--config",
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
    ASSERT_EQ(RunProgram({"dpkg-deb", "--field", deb.string(), "Package", "Depends"}, control), 0);
    const std::string fields = Read(control);
    EXPECT_NE(fields.find("Package: vezevizeror"), std::string::npos) << fields;
    for (const char* needed : {"libsdl2-2.0-0", "libsdl2-image", "libcurl4", "fonts-comic-neue"})
        EXPECT_NE(fields.find(needed), std::string::npos) << needed << " in " << fields;

    const fs::path root = dir / "root";
    ASSERT_EQ(RunProgram({"dpkg-deb", "-x", deb.string(), root.string()}, log), 0) << Log();
    EXPECT_TRUE(
        fs::is_regular_file(root / "usr/share/applications" / (std::string(kAppId) + ".desktop")));
    RunsFromItsOwnContent(root / "usr");
}

}  // namespace
}  // namespace vz::test
