// The real game, headless, played from the splash through the making scene: a child's game
// shows no ad and asks the network for none. Checked from the trace's ad records.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

// Starts the game binary as a child process with a script of timed taps and drags, waits for it to
// end, then reads the JSON-lines trace it wrote. Only the exit code and that file link the test to
// the game, so the child must have exited before the trace is opened. Scene records show how far
// the play got, and ad records are tallied by event.
extern char** environ;

namespace vz::test {
namespace {

namespace fs = std::filesystem;

int RunGame(std::vector<std::string> args) {
    args.insert(args.begin(), VZ_GAME_BINARY);
    // The pointers lead into the strings of args, so args must not change once this list is
    // filled.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // A failed spawn, a failed wait and a child ended by a signal all give -1, so a crash cannot
    // pass for exit code 0.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NoAdsInPlay, AWholeGameShowsNoAdAndAsksForNone) {
    const fs::path dir = fs::temp_directory_path() / Cat("vz-no-ads-", getpid());
    fs::remove_all(dir);
    fs::create_directories(dir / "settings");
    const std::string trace = (dir / "trace.jsonl").string();
    ASSERT_EQ(RunGame({"--headless",
                       "--quit-after",
                       "62",
                       "--trace",
                       trace,
                       "--settings-dir",
                       (dir / "settings").string(),
                       "--pictures-dir",
                       (dir / "pictures").string(),
                       "--tap",
                       "4.5=@Play Button",
                       "--tap",
                       "11=@Flavor 3",
                       "--tap",
                       "17=@Stick 5",
                       "--tap",
                       "23=@Shape 4",
                       "--drag",
                       "29.1=@Bowl:@Machine Trigger:1",
                       "--tap",
                       "35.1=@On Button",
                       "--drag",
                       "37.6=@Candy Stick:-100,0:12",
                       "--tap",
                       "54.5=@Next Button"}),
              0);

    std::map<std::string, int> ads;  // ad records by event
    std::vector<std::string> scenes;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a line that does not parse comes back as discarded and is skipped.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        if (j.value("kind", "") == "ad") ++ads[j.value("event", "")];
        if (j.value("kind", "") == "scene") scenes.push_back(j.value("name", ""));
    }
    // The game was played through the making scene.
    EXPECT_GE(std::count(scenes.begin(), scenes.end(), "Making Scene"), 1);
    // Comparing the whole map, not a total, makes a failure print which events came and how often.
    EXPECT_EQ(ads, (std::map<std::string, int>{}));
    // After a failure the directory stays, so the trace can be read.
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace vz::test
