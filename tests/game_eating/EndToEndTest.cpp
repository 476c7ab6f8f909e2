// The real game binary, headless: two whole rounds from the splash with different choices
// (making, decoration, eating to the end, the next button to a new round) with no ad asked
// for or shown, and the eating scene's restart path (no carried candy: one is made from the
// choices) on into a new round.
// Checked from the trace and screenshots of the eaten candy with the final menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/Spawn.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Sixteen bites a quarter of a second apart from `start`, across the candy's body at (0, 18).
void AddBites(std::vector<std::string>& args, double start) {
    double t = start;
    for (int y : {138, 58, -22, -102}) {
        for (int x : {-120, -40, 40, 120}) {
            args.insert(args.end(), {"--tap", Cat(t, "=", x, ",", y)});
            t += 0.25;
        }
    }
}

TEST(EndToEnd, ACandyEatenThenANewRoundToTheMakingScene) {
    const fs::path game = VZ_GAME_BINARY;
    ASSERT_TRUE(fs::exists(game)) << game;
    const GameRun run("eaten");
    const std::string eaten = run.File("eaten.png");
    std::vector<std::string> args{"--quit-after", "64", "--scene", "Eating Scene"};
    AddBites(args, 1.0);
    // The next button leads through the loading scene to the flavours (about 11 s); the
    // making scene opens at about 30.5 s and its next button, at 58 s, routes to the
    // decoration scene.
    const std::vector<std::string> rest{
        "--screenshot", "6.5=" + eaten,    "--tap",  "7=@Next Button",
        "--tap",        "13.5=@Flavor 3",  "--tap",  "20=@Stick 5",
        "--tap",        "26.5=@Shape 4",   "--drag", "32.6=@Bowl:@Machine Trigger:1",
        "--tap",        "38.6=@On Button", "--drag", "41.1=@Candy Stick:-100,0:12",
        "--tap",        "58=@Next Button"};
    args.insert(args.end(), rest.begin(), rest.end());
    ASSERT_EQ(run.Play(args), 0);

    const TraceReader trace = run.Trace();
    EXPECT_EQ(trace.unparsed(), std::vector<std::string>{});
    std::vector<std::string> scenes;
    for (const auto& scene : trace.OfKind("scene"))
        scenes.push_back(scene.value("name", "") + " " + scene.value("file", ""));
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
        "Decoration Scene Scenes/Decoration Scene.json"};
    EXPECT_EQ(scenes, expected);
    EXPECT_TRUE(trace.Logged("eating scene: no carried candy; making one from the choices"));
    EXPECT_TRUE(trace.Logged("eating scene: the candy is eaten"));
    EXPECT_TRUE(trace.Logged("route: \"Selection Scene\" through LoadingScene"));
    EXPECT_TRUE(trace.Logged("making: the candy is done"));
    // Only the eating scene makes one; the decoration scene's own stands in its file.
    EXPECT_EQ(trace.Count("instantiate", "template", "Prefabs/Cotton Candy"), 1u);
    ASSERT_TRUE(fs::exists(eaten));
    EXPECT_GT(fs::file_size(eaten), 10000u);
}

// The choices and the making scene from the press `next` that leaves the eating scene (or the
// main menu's play, which is as far from the flavours): flavours 6.5 s later, the candy wound
// by 47 s, the making scene's next at 51 s.
void AddChoicesAndMaking(std::vector<std::string>& args, double next, int flavor, int stick,
                         int shape) {
    const std::vector<std::string> steps{"--tap",  Cat(next + 6.5, "=@Flavor ", flavor),
                                         "--tap",  Cat(next + 13, "=@Stick ", stick),
                                         "--tap",  Cat(next + 19.5, "=@Shape ", shape),
                                         "--drag", Cat(next + 25.6, "=@Bowl:@Machine Trigger:1"),
                                         "--tap",  Cat(next + 31.6, "=@On Button"),
                                         "--drag", Cat(next + 34.1, "=@Candy Stick:-100,0:12"),
                                         "--tap",  Cat(next + 51, "=@Next Button")};
    args.insert(args.end(), steps.begin(), steps.end());
}

TEST(EndToEnd, TwoWholeRoundsFromTheSplashWithDifferentChoices) {
    const fs::path game = VZ_GAME_BINARY;
    ASSERT_TRUE(fs::exists(game)) << game;
    const GameRun run("rounds");
    const std::string first = run.File("eaten-1.png");
    const std::string second = run.File("eaten-2.png");
    std::vector<std::string> args{"--quit-after", "160",
                                  "--tap",        "4.2=@Accept",  // a first run
                                  "--tap",        "4.5=@Play Button"};
    // Round one: flavour 3, stick 5, shape 4; a face, a bow, two stickers and a topping. The
    // decoration scene opens 4 s after the making scene's next (at 55.5 s), the eating scene
    // 4 s after the decoration scene's.
    AddChoicesAndMaking(args, 4.5, 3, 5, 4);
    const std::vector<std::string> decorate1{
        "--tap", "61=@3",          "--tap", "61.8=@Bows", "--tap", "62.4=@2",
        "--tap", "63.2=@Stickers", "--tap", "63.8=@2",    "--tap", "64.4=@3",
        "--tap", "65.2=@Toppings", "--tap", "65.8=@3",    "--tap", "67=@Next Button"};
    args.insert(args.end(), decorate1.begin(), decorate1.end());
    AddBites(args, 72.5);
    args.insert(args.end(), {"--screenshot", "79=" + first, "--tap", "80=@Next Button"});
    // Round two: flavour 1, stick 2, shape 1; a face and one sticker.
    AddChoicesAndMaking(args, 80, 1, 2, 1);
    const std::vector<std::string> decorate2{"--tap", "136.5=@2", "--tap", "137.3=@Stickers",
                                             "--tap", "137.9=@4", "--tap", "139=@Next Button"};
    args.insert(args.end(), decorate2.begin(), decorate2.end());
    AddBites(args, 144.5);
    args.insert(args.end(), {"--screenshot", "151=" + second, "--tap", "152=@Next Button"});
    ASSERT_EQ(run.Play(args), 0);

    const TraceReader trace = run.Trace();
    EXPECT_EQ(trace.unparsed(), std::vector<std::string>{});
    const std::vector<std::string> round{
        "LoadingScene", "Stick Selection Scene", "LoadingScene", "Shape Selection Scene",
        "LoadingScene", "Making Scene",          "LoadingScene", "Decoration Scene",
        "LoadingScene", "Eating Scene",          "LoadingScene"};
    std::vector<std::string> expected{"Splash Scene", "MainMenuScene", "LoadingScene",
                                      "Flavor Selection Scene"};
    expected.insert(expected.end(), round.begin(), round.end());
    expected.push_back("Selection Scene");
    expected.insert(expected.end(), round.begin(), round.end());
    expected.push_back("Selection Scene");
    EXPECT_EQ(trace.Scenes(), expected);
    EXPECT_EQ(trace.Errors(), std::vector<std::string>{});
    // A child's game shows no ad and asks the ad network for none.
    EXPECT_EQ(trace.Values("ad", "event"), std::vector<std::string>{});
    EXPECT_EQ(trace.CountLogged("eating scene: the candy is eaten"), 2u);
    EXPECT_EQ(trace.CountLogged("making: the candy is done"), 2u);
    // What each round's candy carried into its eating scene.
    EXPECT_EQ(trace.CountLogged("decoration: \"Final Cotton Candy\" (persistent) carries Stick, "
                                "Candy, Face, Bow, 2-Stickers, 3-Stickers, 3-Toppings"),
              1u);
    EXPECT_EQ(trace.CountLogged("decoration: \"Final Cotton Candy\" (persistent) carries Stick, "
                                "Candy, Face, 4-Stickers"),
              1u);
    EXPECT_EQ(trace.Count("instantiate", "template", "Prefabs/Music"), 1u);
    EXPECT_EQ(trace.Count("instantiate", "template", "Prefabs/AdsManager"), 1u);
    for (const std::string& shot : {first, second}) {
        ASSERT_TRUE(fs::exists(shot)) << shot;
        EXPECT_GT(fs::file_size(shot), 10000u) << shot;
    }
}

}  // namespace
}  // namespace vz::test
