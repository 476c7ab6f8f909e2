// How a run ends, through the real binary: a bad option or a place its trace or screenshot
// cannot be written is exit code 2 before anything runs; a trace or screenshot that fails
// while the run goes is exit code 1 with a message; nothing put in a file's place holds it up.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Spawn.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {
namespace fs = std::filesystem;

// The file size limit cuts every write short past 256 bytes, as a full disk does.
struct SmallDisk {
    SmallDisk() {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{256, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallDisk() {
        const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
};

TEST(RunEndTest, ExitCodesSayWhetherTheRunDidWhatItWasAsked) {
    GameRun run("run-end");
    const std::string fifo = run.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Content whose build list names a scene with no file.
    const fs::path hollow = run.dir() / "hollow";
    fs::create_directories(hollow / "Scenes");
    std::ofstream(hollow / "Scenes" / "build.json") << R"({"scenes": ["Gone"]})";
    const std::string check = "Engine Check", fixtures = FixtureContent();
    const struct {
        const char* what;
        std::vector<std::string> args;
        int code;
        std::string message;  // in the run's output
        bool smallDisk = false;
    } cases[] = {
        {"ends before its first frame ends", {"--quit-after", "0"}, 0, ""},
        {"ends within its first frame", {"--quit-after", "0.01"}, 0, ""},
        {"unknown scene", {"--scene", "Nowhere"}, 2, "--scene \"Nowhere\" is not a scene"},
        {"scene file missing",
         {"--content-dir", hollow.string(), "--scene", "Gone"},
         1,
         "cannot start in scene"},
        {"trace onto a device", {"--trace", "/dev/full"}, 2, "cannot write the trace file"},
        {"trace onto a FIFO", {"--trace", fifo}, 2, "cannot write the trace file"},
        {"trace onto a full disk",
         {"--quit-after", "1"},
         1,
         "",  // what it says is cut short too
         true},
        {"screenshot onto a device", {"--screenshot", "0=/dev/full"}, 2, "not a regular file"},
        {"screenshot onto a FIFO", {"--screenshot", "0=" + fifo}, 2, "not a regular file"},
        {"screenshot into no folder",
         {"--screenshot", "0=" + run.File("none/shot.png")},
         1,
         "could not be saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string output = run.File("output.txt");
        fs::remove(output);
        run.Output(c.smallDisk ? fs::path("/dev/null") : fs::path(output)).Timeout(60);
        std::vector<std::string> args = {"--scene", check,          "--content-dir",
                                         fixtures,  "--quit-after", "0.1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        int code = -1;
        if (c.smallDisk) {
            // Only the game's own writes meet the small disk.
            SmallDisk small;
            code = run.Play(args);
        } else {
            code = run.Play(args);
        }
        EXPECT_EQ(code, c.code);
        std::ifstream in(output);
        const std::string said{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
    }
}

}  // namespace
}  // namespace vz::test
