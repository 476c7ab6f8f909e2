// The real binary, headless, from the splash through the main menu and the three selection
// scenes, driven by scripted taps; checked from its trace: every scene load at its expected
// game time, the sounds started, and the request for the making scene with the three choices.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vz::test {
namespace {

namespace fs = std::filesystem;

int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Its log goes to the trace; the console stays quiet.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EndToEndTest, FromLaunchToTheMakingSceneRequest) {
    const fs::path game = VZ_GAME_BINARY;
    ASSERT_TRUE(fs::exists(game)) << game << " is missing: build the vezevizeror target first";
    const fs::path dir = fs::temp_directory_path() / ("vz_flow_e2e_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path trace = dir / "t.jsonl";
    const int rc = RunProgram({game.string(), "--headless", "--settings-dir", dir.string(),
                               "--trace", trace.string(), "--quit-after", "27.5", "--tap",
                               "4.2=@Accept", "--tap", "4.5=@Play Button", "--tap", "11=@Flavor 3",
                               "--tap", "17=@Stick 5", "--tap", "23=@Shape 4"});
    ASSERT_EQ(rc, 0);

    struct Event {
        double t;
        std::string kind, what;
    };
    std::vector<Event> events;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        const std::string kind = j.value("kind", "");
        const std::string what = kind == "scene"   ? j.value("name", "")
                                 : kind == "sound" ? j.value("clip", "")
                                                   : j.value("text", "");
        events.push_back({j.value("t", -1.0), kind, what});
    }
    fs::remove_all(dir);

    // A load asked for in a frame happens at its end; Starts run one frame (1/60 s) after a
    // load, so each scene's own timers count from there.
    const double f = 1.0 / 60;
    const std::vector<std::pair<const char*, double>> want = {
        {"Splash Scene", 0},       {"MainMenuScene", 3.85 + f},
        {"LoadingScene", 4.5 + f}, {"Flavor Selection Scene", 4.5 + f + 4 + f},
        {"LoadingScene", 11 + f},  {"Stick Selection Scene", 11 + f + 4 + f},
        {"LoadingScene", 17 + f},  {"Shape Selection Scene", 17 + f + 4 + f},
        {"LoadingScene", 23 + f},
    };
    std::vector<Event> scenes;
    for (const auto& e : events) {
        if (e.kind == "scene") scenes.push_back(e);
    }
    ASSERT_GE(scenes.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(scenes[i].what, want[i].first) << i;
        EXPECT_NEAR(scenes[i].t, want[i].second, f + 1e-3) << want[i].first;
    }

    auto count = [&](const char* kind, const std::string& what) {
        return std::count_if(events.begin(), events.end(),
                             [&](const Event& e) { return e.kind == kind && e.what == what; });
    };
    EXPECT_EQ(count("sound", "Sounds/bounce"), 3);
    EXPECT_EQ(count("sound", "Sounds/blink"), 3);
    EXPECT_EQ(count("sound", "Sounds/Music"), 1);
    EXPECT_EQ(count("sound", "Sounds/click"), 4);
    EXPECT_EQ(count("sound", "Sounds/slidein"), 3 + 3 + 2);
    EXPECT_EQ(count("log", "selection: flavorNum 3, stickNum 5, shapeNum 4; next \"Making Scene\""),
              1);
    const auto request = std::find_if(events.begin(), events.end(), [](const Event& e) {
        return e.kind == "log" && e.what == "loading: on to \"Making Scene\"";
    });
    ASSERT_NE(request, events.end());
    EXPECT_NEAR(request->t, 23 + f + 4 + f, f + 1e-3);
}

}  // namespace
}  // namespace vz::test
