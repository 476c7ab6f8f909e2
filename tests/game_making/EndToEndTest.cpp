// The real game binary, headless, driven by its command line from the splash to the request
// for "Decoration Scene": three choices, the bowl carried to the machine, the machine switched
// on, the candy wound on by one long drag, a photo with the camera button, and the next
// button. Checked from its trace, its pictures folder and a screenshot of the finished candy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/Spawn.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

TEST(EndToEnd, ACandyFromTheSplashToTheDecorationScene) {
    const fs::path game = VZ_GAME_BINARY;
    ASSERT_TRUE(fs::exists(game)) << game;
    std::ifstream buildList(fs::path(VZ_CONTENT_DIR) / "Scenes/build.json");
    const std::string scenesText((std::istreambuf_iterator<char>(buildList)), {});
    ASSERT_NE(scenesText.find("\"Making Scene\""), std::string::npos)
        << "the making scene is not in the build (content/Scenes/build.json)";

    const fs::path dir = fs::temp_directory_path() / Cat("vz-candy-", getpid());
    fs::remove_all(dir);
    fs::create_directories(dir / "settings");
    const std::string trace = (dir / "trace.jsonl").string();
    const std::string candy = (dir / "candy.png").string();
    // The splash hands over at 3.85 s, each loading scene takes 4 s: the making scene opens at
    // about 27 s. Flavour 3, stick 5, shape 4.
    const int code = Spawn({game.string(),    "--headless",
                            "--quit-after",   "62",
                            "--trace",        trace,
                            "--settings-dir", (dir / "settings").string(),
                            "--pictures-dir", (dir / "pictures").string(),
                            "--tap",          "4.2=@Accept",  // a first run: the privacy dialog
                            "--tap",          "4.5=@Play Button",
                            "--tap",          "11=@Flavor 3",
                            "--tap",          "17=@Stick 5",
                            "--tap",          "23=@Shape 4",
                            "--drag",         "29.1=@Bowl:@Machine Trigger:1",  // pours on contact
                            "--tap",          "35.1=@On Button",  // after the 4.6 s pour
                            "--drag",         "37.6=@Candy Stick:-100,0:12",  // winds in the pan
                            "--screenshot",   "50.5=" + candy,
                            "--tap",          "51=@Settings Button",
                            "--tap",          "51.6=@Camera",
                            "--tap",          "53.5=@Close",
                            "--tap",          "54.5=@Next Button"});
    ASSERT_EQ(code, 0);

    std::vector<std::string> scenes, sounds, logs, toasts;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        const std::string kind = j.value("kind", "");
        if (kind == "scene") scenes.push_back(j.value("name", ""));
        if (kind == "sound") sounds.push_back(j.value("clip", ""));
        if (kind == "log") logs.push_back(j.value("text", ""));
        if (kind == "toast") toasts.push_back(j.value("text", ""));
    }
    const std::vector<std::string> expected{
        "Splash Scene", "MainMenuScene", "LoadingScene", "Flavor Selection Scene", "LoadingScene",
        "Stick Selection Scene", "LoadingScene", "Shape Selection Scene", "LoadingScene",
        "Making Scene", "LoadingScene",
        // The decoration scene is not built yet, so the loading scene goes home instead.
        "MainMenuScene"};
    EXPECT_EQ(scenes, expected);
    auto logged = [&](const std::string& text) {
        return std::find(logs.begin(), logs.end(), text) != logs.end();
    };
    EXPECT_TRUE(logged("making: the bowl pours"));
    EXPECT_TRUE(logged("making: the machine is on"));
    EXPECT_TRUE(logged("making: the candy is done"));
    EXPECT_TRUE(logged("route: \"Decoration Scene\" through LoadingScene"));
    for (const char* clip : {"Sounds/itempick", "Sounds/pour", "Sounds/complete", "Sounds/switch",
                             "Sounds/machine", "Sounds/applause", "Sounds/camera"}) {
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), clip), sounds.end()) << clip;
    }
    EXPECT_EQ(toasts, std::vector<std::string>{"Snapshot saved to gallery!"});

    std::vector<fs::path> photos;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir / "pictures" / "VezeviZeror", ec))
        photos.push_back(e.path());
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0].extension(), ".jpg");
    EXPECT_GT(fs::file_size(photos[0]), 10000u);
    ASSERT_TRUE(fs::exists(candy));
    EXPECT_GT(fs::file_size(candy), 10000u);
    if (!HasFailure()) fs::remove_all(dir);  // kept to look at when something went wrong
}

// The photo panel freezes game time; the command line's clock is run time, so a scripted run
// that leaves the panel open still takes its screenshot and ends. `timeout` turns a hang into a
// failure instead of a stuck test run.
TEST(EndToEnd, ARunLeftOnTheFrozenPhotoPanelStillEnds) {
    const fs::path game = VZ_GAME_BINARY;
    const fs::path dir = fs::temp_directory_path() / Cat("vz-frozen-", getpid());
    fs::remove_all(dir);
    fs::create_directories(dir / "settings");
    const std::string frozen = (dir / "frozen.png").string();
    const int code =
        Spawn({"/usr/bin/timeout", "120", game.string(), "--headless", "--scene", "Making Scene",
               "--settings-dir", (dir / "settings").string(), "--pictures-dir",
               (dir / "pictures").string(), "--tap", "1=@Settings Button", "--tap", "1.6=@Camera",
               "--screenshot", "5=" + frozen, "--quit-after", "6"});
    EXPECT_EQ(code, 0) << "124 means the run never ended";
    EXPECT_TRUE(fs::exists(frozen));
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace vz::test
