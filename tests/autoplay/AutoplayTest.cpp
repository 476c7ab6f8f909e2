// The real game binary played by its own bot, headless: two seeded rounds through every scene
// of the build, a short run of mischief, and a scene the bot can never leave. Checked from the
// trace and the exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace vz::test {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    int code = -1;
    std::set<std::string> scenes;
    std::vector<std::string> logs, errors;
    size_t Count(const std::string& prefix) const {
        return size_t(std::count_if(logs.begin(), logs.end(), [&](const std::string& line) {
            return line.rfind(prefix, 0) == 0;
        }));
    }
};

// The game with `args` after its own settings, pictures and trace in a fresh folder; `timeout`
// turns a hang into a failure.
GameRun Play(const std::string& name, std::vector<std::string> args) {
    const fs::path dir = fs::temp_directory_path() / Cat("vz-autoplay-", name, "-", getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string trace = (dir / "trace.jsonl").string();
    std::vector<std::string> all = {"/usr/bin/timeout", "500",
                                    VZ_GAME_BINARY,     "--headless",
                                    "--settings-dir",   (dir / "settings").string(),
                                    "--pictures-dir",   (dir / "pictures").string(),
                                    "--trace",          trace};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;  // the log is in the trace
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    GameRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.code = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        if (j.value("kind", "") == "scene") run.scenes.insert(j.value("name", ""));
        if (j.value("kind", "") != "log") continue;
        run.logs.push_back(j.value("text", ""));
        if (j.value("level", "") == "error") run.errors.push_back(run.logs.back());
    }
    fs::remove_all(dir);
    return run;
}

std::vector<std::string> BuildList() {
    std::ifstream in(fs::path(VZ_CONTENT_DIR) / "Scenes/build.json");
    const auto j = nlohmann::json::parse(in, nullptr, true, true);
    std::vector<std::string> names;  // an entry is a name, or a name with the file it plays
    for (const auto& entry : j.at("scenes"))
        names.push_back(entry.is_string() ? entry.get<std::string>() : entry.value("name", ""));
    return names;
}

// The one error a finished round may log while the game is being built: the making scene
// routes to a scene that is not in the build yet, and the loading scene goes home instead.
std::vector<std::string> UnexpectedErrors(const GameRun& run) {
    const std::vector<std::string> scenes = BuildList();
    std::vector<std::string> unexpected;
    for (const std::string& e : run.errors) {
        const bool missingScene =
            e.find(" is not in the build") != std::string::npos &&
            std::none_of(scenes.begin(), scenes.end(), [&](const std::string& s) {
                return e.find("\"" + s + "\" is not in the build") != std::string::npos;
            });
        if (!missingScene) unexpected.push_back(e);
    }
    return unexpected;
}

// Two rounds from the splash, and a round from each scene that the splash's rounds cannot
// reach yet (the play scenes after one that is not in the build): between them, every scene
// of the build.
TEST(AutoplayTest, TwoSeededRoundsReachEveryScene) {
    const GameRun run = Play("rounds", {"--autoplay", "7", "--rounds", "2"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.Count("Autoplay: round "), 2u);
    EXPECT_GE(run.Count("Autoplay: tap "), 12u);
    EXPECT_GE(run.Count("Autoplay: drag "), 4u);
    EXPECT_EQ(UnexpectedErrors(run), std::vector<std::string>{});
    std::set<std::string> reached = run.scenes;
    for (const char* start : {"Eating Scene", "Dressing Scene"}) {
        if (reached.count(start)) continue;
        const GameRun later = Play("later", {"--scene", start, "--autoplay", "3", "--rounds", "1"});
        EXPECT_EQ(later.code, 0) << start;
        EXPECT_EQ(later.Count("Autoplay: round "), 1u) << start;
        EXPECT_EQ(UnexpectedErrors(later), std::vector<std::string>{}) << start;
        reached.insert(later.scenes.begin(), later.scenes.end());
    }
    // The ad test panel is a developer's page, opened by hand, never in play.
    for (const std::string& scene : BuildList())
        EXPECT_TRUE(reached.count(scene) || scene == "Ad Test Panel") << scene;
}

TEST(AutoplayTest, MischiefBreaksNothing) {
    const GameRun run = Play("mischief", {"--mischief", "11", "--quit-after", "20"});
    EXPECT_EQ(run.code, 0);
    EXPECT_GE(run.Count("Autoplay: mischief "), 10u);
    EXPECT_TRUE(run.scenes.count("MainMenuScene"));
    EXPECT_EQ(UnexpectedErrors(run), std::vector<std::string>{});
}

// With no strategy for a scene the bot waits, and the run stops naming the scene and the wait.
TEST(AutoplayTest, AStuckSceneStopsTheRun) {
    const GameRun run = Play("stuck", {"--content-dir", VZ_FIXTURES_DIR "/content", "--scene",
                                       "Engine Check", "--autoplay"});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.errors, std::vector<std::string>{
                              "Autoplay: stuck in \"Engine Check\" for 60 s, waiting for a "
                              "strategy for this scene"});
}

}  // namespace
}  // namespace vz::test
