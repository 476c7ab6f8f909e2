// The real game binary, headless, from the eating scene (the restart path makes the candy) to
// the end of a new round: the candy eaten bite by bite, the final menu, the next button to
// "Selection Scene", the flavour, stick and shape chosen again and the candy made again. Checked
// from its trace and a screenshot of the eaten candy with the final menu.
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

TEST(EndToEnd, ACandyEatenThenANewRoundToTheMakingScene) {
    const fs::path game = VZ_GAME_BINARY;
    ASSERT_TRUE(fs::exists(game)) << game;
    const fs::path dir = fs::temp_directory_path() / Cat("vz-eaten-", getpid());
    fs::remove_all(dir);
    fs::create_directories(dir / "settings");
    const std::string trace = (dir / "trace.jsonl").string();
    const std::string eaten = (dir / "eaten.png").string();
    std::vector<std::string> args{game.string(),    "--headless",
                                  "--quit-after",   "64",
                                  "--trace",        trace,
                                  "--settings-dir", (dir / "settings").string(),
                                  "--pictures-dir", (dir / "pictures").string(),
                                  "--scene",        "Eating Scene"};
    // Bites across the candy, whose body stands at (0, 18), a quarter of a second apart.
    double t = 1.0;
    for (int y : {138, 58, -22, -102}) {
        for (int x : {-120, -40, 40, 120}) {
            args.insert(args.end(), {"--tap", Cat(t, "=", x, ",", y)});
            t += 0.25;
        }
    }
    // The next button leads through the loading scene to the flavours (about 11 s); the
    // making scene opens at about 30.5 s and its next button, at 58 s, routes to the
    // decoration scene, which is not in this build: the loading scene goes home.
    const std::vector<std::string> rest{
        "--screenshot", "6.5=" + eaten,    "--tap",  "7=@Next Button",
        "--tap",        "13.5=@Flavor 3",  "--tap",  "20=@Stick 5",
        "--tap",        "26.5=@Shape 4",   "--drag", "32.6=@Bowl:@Machine Trigger:1",
        "--tap",        "38.6=@On Button", "--drag", "41.1=@Candy Stick:-100,0:12",
        "--tap",        "58=@Next Button"};
    args.insert(args.end(), rest.begin(), rest.end());
    ASSERT_EQ(Spawn(args), 0);

    std::vector<std::string> scenes, logs, templates;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        const std::string kind = j.value("kind", "");
        if (kind == "scene") scenes.push_back(j.value("name", "") + " " + j.value("file", ""));
        if (kind == "log") logs.push_back(j.value("text", ""));
        if (kind == "instantiate") templates.push_back(j.value("template", ""));
    }
    const std::vector<std::string> expected{
        "Eating Scene Scenes/Eating Scene.json",
        "LoadingScene Scenes/LoadingScene.json",
        "Selection Scene Scenes/Flavor Selection Scene.json",
        "LoadingScene Scenes/LoadingScene.json",
        "Stick Selection Scene Scenes/Stick Selection Scene.json",
        "LoadingScene Scenes/LoadingScene.json",
        "Shape Selection Scene Scenes/Shape Selection Scene.json",
        "LoadingScene Scenes/LoadingScene.json",
        "Making Scene Scenes/Making Scene.json",
        "LoadingScene Scenes/LoadingScene.json",
        "MainMenuScene Scenes/MainMenuScene.json"};
    EXPECT_EQ(scenes, expected);
    auto logged = [&](const std::string& text) {
        return std::find(logs.begin(), logs.end(), text) != logs.end();
    };
    EXPECT_TRUE(logged("eating scene: no carried candy; making one from the choices"));
    EXPECT_TRUE(logged("eating scene: the candy is eaten"));
    EXPECT_TRUE(logged("route: \"Selection Scene\" through LoadingScene"));
    EXPECT_TRUE(logged("making: the candy is done"));
    auto made = [&](const std::string& path) {
        return std::count(templates.begin(), templates.end(), path);
    };
    EXPECT_EQ(made("Prefabs/Music"), 1);
    EXPECT_EQ(made("Prefabs/AdsManager"), 1);
    EXPECT_EQ(made("Prefabs/Cotton Candy"), 1);  // the new round made no leftover candy
    ASSERT_TRUE(fs::exists(eaten));
    EXPECT_GT(fs::file_size(eaten), 10000u);
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace vz::test
