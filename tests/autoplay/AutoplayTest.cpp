// The real game binary played by its own bot, headless: two seeded rounds through every scene
// of the build, a short run of mischief, and a scene the bot can never leave. Checked from the
// trace and the exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Spawn.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

struct BotRun {
    int code = -1;
    TraceReader trace;
    std::set<std::string> Scenes() const {
        const auto scenes = trace.Scenes();
        return {scenes.begin(), scenes.end()};
    }
    size_t Count(const std::string& prefix) const { return trace.CountLogsStartingWith(prefix); }
};

// The game with `args` after its own settings, pictures and trace in a fresh folder; `timeout`
// turns a hang into a failure.
BotRun Play(const std::string& name, const std::vector<std::string>& args) {
    GameRun run("autoplay-" + name);
    const int code = run.Timeout(500).Output("/dev/null").Play(args);  // the log is in the trace
    return {code, run.Trace()};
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
std::vector<std::string> UnexpectedErrors(const BotRun& run) {
    const std::vector<std::string> scenes = BuildList();
    std::vector<std::string> unexpected;
    for (const std::string& e : run.trace.Errors()) {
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
// reach yet (the play scenes after one that is not in the build, the album when the menu's
// rolls never opened it): between them, every scene of the build.
TEST(AutoplayTest, TwoSeededRoundsReachEveryScene) {
    const BotRun run = Play("rounds", {"--autoplay", "7", "--rounds", "2"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.Count("Autoplay: round "), 2u);
    EXPECT_GE(run.Count("Autoplay: tap "), 12u);
    EXPECT_GE(run.Count("Autoplay: drag "), 4u);
    EXPECT_EQ(UnexpectedErrors(run), std::vector<std::string>{});
    std::set<std::string> reached = run.Scenes();
    for (const char* start : {"Eating Scene", "Dressing Scene", "Album Scene"}) {
        if (reached.count(start)) continue;
        const BotRun later = Play("later", {"--scene", start, "--autoplay", "3", "--rounds", "1"});
        EXPECT_EQ(later.code, 0) << start;
        EXPECT_EQ(later.Count("Autoplay: round "), 1u) << start;
        EXPECT_EQ(UnexpectedErrors(later), std::vector<std::string>{}) << start;
        const auto more = later.Scenes();
        reached.insert(more.begin(), more.end());
    }
    for (const std::string& scene : BuildList()) EXPECT_TRUE(reached.count(scene)) << scene;
}

TEST(AutoplayTest, MischiefBreaksNothing) {
    const BotRun run = Play("mischief", {"--mischief", "11", "--quit-after", "20"});
    EXPECT_EQ(run.code, 0);
    EXPECT_GE(run.Count("Autoplay: mischief "), 10u);
    EXPECT_TRUE(run.Scenes().count("MainMenuScene"));
    EXPECT_EQ(UnexpectedErrors(run), std::vector<std::string>{});
}

// With no strategy for a scene the bot waits, and the run stops naming the scene and the wait.
TEST(AutoplayTest, AStuckSceneStopsTheRun) {
    const std::string content = VZ_FIXTURES_DIR "/content";
    const BotRun run =
        Play("stuck", {"--content-dir", content, "--scene", "Engine Check", "--autoplay"});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.trace.Errors(), std::vector<std::string>{
                                      "Autoplay: stuck in \"Engine Check\" for 60 s, waiting for a "
                                      "strategy for this scene"});
}

}  // namespace
}  // namespace vz::test
