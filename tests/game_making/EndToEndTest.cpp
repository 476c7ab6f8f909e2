// The real game binary, headless, driven by its command line from the splash through the
// making and decoration scenes: three choices, the bowl carried to the machine, the machine
// switched on, the candy wound on by one long drag, a photo, the next button; then a face, a
// bow, stickers (the bar scrolled by a drag to reach more) and toppings with an undo, a piece
// turned, zoomed and dragged, another photo, and the next button with the candy carried on.
// Checked from its trace, its pictures folder and screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Spawn.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

TEST(EndToEnd, ACandyFromTheSplashThroughMakingAndDecoration) {
    const fs::path game = VZ_GAME_BINARY;
    ASSERT_TRUE(fs::exists(game)) << game;
    std::ifstream buildList(fs::path(VZ_CONTENT_DIR) / "Scenes/build.json");
    const std::string scenesText((std::istreambuf_iterator<char>(buildList)), {});
    ASSERT_NE(scenesText.find("\"Making Scene\""), std::string::npos)
        << "the making scene is not in the build (content/Scenes/build.json)";

    const GameRun run("candy");
    const std::string candy = run.File("candy.png");
    const std::string decorated = run.File("decorated.png");
    // The splash hands over at 3.85 s, each loading scene takes 4 s: the making scene opens at
    // about 27 s, the decoration scene at about 58.5 s (the photo froze the game for a while,
    // which run time counts). Flavour 3, stick 5, shape 4.
    const int code = run.Play(
        {"--quit-after", "86", "--tap", "4.2=@Accept",  // a first run: the privacy dialog
         "--tap", "4.5=@Play Button", "--tap", "11=@Flavor 3", "--tap", "17=@Stick 5", "--tap",
         "23=@Shape 4", "--drag", "29.1=@Bowl:@Machine Trigger:1",  // pours on contact
         "--tap", "35.1=@On Button",                                // after the 4.6 s pour
         "--drag", "37.6=@Candy Stick:-100,0:12",                   // winds in the pan
         "--screenshot", "50.5=" + candy, "--tap", "51=@Settings Button", "--tap", "51.6=@Camera",
         "--tap", "53.5=@Close", "--tap", "54.5=@Next Button",
         // Decoration: the faces show first.
         "--tap", "60=@3", "--tap", "60.8=@Bows", "--tap", "61.4=@2", "--tap", "62.2=@Stickers",
         "--tap", "62.8=@2", "--tap", "63.4=@3", "--tap", "64=@2",  // stickers may repeat
         "--drag", "64.6=@4:@1:1.5",                                // scrolls the bar on
         "--tap", "67.5=@6", "--tap", "68.3=@Toppings", "--tap", "68.9=@3", "--tap", "69.5=@4",
         "--tap", "70.1=@1",           // takes the 4 back
         "--tap", "70.9=@3-Toppings",  // selects it, hides the bar
         "--tap", "71.5=@3-Toppings",  // shows it again
         "--tap", "72.1=@Rotate Left", "--tap", "72.5=@Rotate Left", "--tap", "72.9=@Zoom In",
         "--tap", "73.3=@Zoom In", "--drag", "73.9=@3-Stickers:150,-120:0.5", "--screenshot",
         "75.2=" + decorated, "--tap", "75.6=@Settings Button", "--tap", "76.2=@Camera", "--tap",
         "78.2=@Close", "--tap", "79.2=@Next Button"});
    ASSERT_EQ(code, 0);

    const TraceReader trace = run.Trace();
    EXPECT_EQ(trace.unparsed(), std::vector<std::string>{});
    const std::vector<std::string> expected{
        "Splash Scene", "MainMenuScene",         "LoadingScene", "Flavor Selection Scene",
        "LoadingScene", "Stick Selection Scene", "LoadingScene", "Shape Selection Scene",
        "LoadingScene", "Making Scene",          "LoadingScene", "Decoration Scene",
        "LoadingScene", "Eating Scene"};
    EXPECT_EQ(trace.Scenes(), expected);
    EXPECT_TRUE(trace.Logged("making: the bowl pours"));
    EXPECT_TRUE(trace.Logged("making: the machine is on"));
    EXPECT_TRUE(trace.Logged("making: the candy is done"));
    EXPECT_TRUE(trace.Logged("route: \"Decoration Scene\" through LoadingScene"));
    EXPECT_TRUE(trace.Logged("route: \"Eating Scene\" through LoadingScene"));
    // The topping, which lies beside the stick, not on the candy, is left behind.
    EXPECT_TRUE(trace.Logged("decoration: \"3-Toppings\" lies off the candy and stays behind"));
    EXPECT_TRUE(
        trace.Logged("decoration: \"Final Cotton Candy\" (persistent) carries Stick, Candy, "
                     "Face, Bow, 2-Stickers, 3-Stickers, 2-Stickers, 6-Stickers"));
    for (const char* clip :
         {"Sounds/itempick", "Sounds/pour", "Sounds/complete", "Sounds/switch", "Sounds/machine",
          "Sounds/applause", "Sounds/camera", "Sounds/sticker", "Sounds/pop", "Sounds/undo"}) {
        EXPECT_GT(trace.Count("sound", "clip", clip), 0u) << clip;
    }
    EXPECT_EQ(trace.Values("toast", "text"),
              std::vector<std::string>(2, "Snapshot saved to gallery!"));

    std::vector<fs::path> photos;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(run.Pictures() / "VezeviZeror", ec))
        photos.push_back(e.path());
    ASSERT_EQ(photos.size(), 2u);
    for (const fs::path& photo : photos) {
        EXPECT_EQ(photo.extension(), ".jpg");
        EXPECT_GT(fs::file_size(photo), 10000u);
    }
    for (const std::string& shot : {candy, decorated}) {
        ASSERT_TRUE(fs::exists(shot)) << shot;
        EXPECT_GT(fs::file_size(shot), 10000u) << shot;
    }
}

// The photo panel freezes game time; the command line's clock is run time, so a scripted run
// that leaves the panel open still takes its screenshot and ends. `timeout` turns a hang into a
// failure instead of a stuck test run.
TEST(EndToEnd, ARunLeftOnTheFrozenPhotoPanelStillEnds) {
    GameRun run("frozen");
    run.Timeout(120);
    const std::string frozen = run.File("frozen.png");
    const int code = run.Play({"--scene", "Making Scene", "--tap", "1=@Settings Button", "--tap",
                               "1.6=@Camera", "--screenshot", "5=" + frozen, "--quit-after", "6"});
    EXPECT_EQ(code, 0) << "124 means the run never ended";
    EXPECT_TRUE(fs::exists(frozen));
}

}  // namespace
}  // namespace vz::test
