// The real binary, headless, from the splash through the main menu and the three selection
// scenes, driven by scripted taps; checked from its trace: every scene load at its expected
// game time, the sounds started, and the request for the making scene with the three choices.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Spawn.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

TEST(EndToEndTest, FromLaunchToTheMakingSceneRequest) {
    const fs::path game = VZ_GAME_BINARY;
    ASSERT_TRUE(fs::exists(game)) << game << " is missing: build the vezevizeror target first";
    GameRun run("flow");
    run.Output("/dev/null");  // its log goes to the trace; the console stays quiet
    const int rc =
        run.Play({"--quit-after", "27.5", "--tap", "4.2=@Accept", "--tap", "4.5=@Play Button",
                  "--tap", "11=@Flavor 3", "--tap", "17=@Stick 5", "--tap", "23=@Shape 4"});
    ASSERT_EQ(rc, 0);
    const TraceReader trace = run.Trace();
    ASSERT_EQ(trace.unparsed(), std::vector<std::string>{});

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
    const auto scenes = trace.OfKind("scene");
    ASSERT_GE(scenes.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(scenes[i].value("name", ""), want[i].first) << i;
        EXPECT_NEAR(scenes[i].value("t", -1.0), want[i].second, f + 1e-3) << want[i].first;
    }

    auto sounds = [&](const std::string& clip) { return trace.Count("sound", "clip", clip); };
    EXPECT_EQ(sounds("Sounds/bounce"), 3u);
    EXPECT_EQ(sounds("Sounds/blink"), 3u);
    EXPECT_EQ(sounds("Sounds/Music"), 1u);
    EXPECT_EQ(sounds("Sounds/click"), 4u);
    EXPECT_EQ(sounds("Sounds/slidein"), 3u + 3 + 2);
    EXPECT_EQ(
        trace.CountLogged("selection: flavorNum 3, stickNum 5, shapeNum 4; next \"Making Scene\""),
        1u);
    const nlohmann::json* request = trace.FindLog("loading: on to \"Making Scene\"");
    ASSERT_NE(request, nullptr);
    EXPECT_NEAR(request->value("t", -1.0), 23 + f + 4 + f, f + 1e-3);
}

}  // namespace
}  // namespace vz::test
