// The loading scene: 4 s of progress bar, then the scene last written to nextScene, or home
// when there is no such scene.
#include "game/flow/LoadingScene.h"
#include "tests/game_flow/FlowTest.h"

namespace vz::test {
namespace {

using LoadingTest = FlowTest;

TEST_F(LoadingTest, HandsOverAfterFourSecondsWithOrWithoutTheAdsManager) {
    for (bool withManager : {false, true}) {
        SCOPED_TRACE(withManager);
        NewRun();
        if (withManager) {
            Load("MainMenuScene");  // makes the persistent manager
            ASSERT_NE(Find("AdsManager"), nullptr);
        }
        Constants::Get().nextScene = "Stick Selection Scene";
        Constants::Get().showAdOnLoad = true;
        Load("LoadingScene");
        const double start = world->time().time;
        Transform& bar = Find("Bar")->transform();
        const float x0 = bar.localPosition().x;
        EXPECT_LT(x0, -500);

        RunUntil(start + 2);
        EXPECT_NEAR(bar.localPosition().x, x0 / 2, 6);  // linear
        RunUntil(start + 4 - 1.5 / 60);
        EXPECT_EQ(world->activeScene().name, "LoadingScene");
        EXPECT_GT(bar.localPosition().x, x0 / 40);
        Run(2.0 / 60);
        EXPECT_EQ(world->activeScene().name, "Stick Selection Scene");
        EXPECT_NEAR(scenes.back().t - start, 4.0, 1.0 / 60 + 1e-6);
        EXPECT_FALSE(Constants::Get().showAdOnLoad);
    }
}

TEST_F(LoadingTest, WithoutANewTargetGoesToTheLastOneWritten) {
    RouteThroughLoading(*world, "Shape Selection Scene");
    Frame();
    Run(4.1);
    ASSERT_EQ(world->activeScene().name, "Shape Selection Scene");

    // Straight to the loading scene, nothing written: the stale name is used, even though it
    // is the scene just left.
    Load("LoadingScene");
    Run(4.1);
    EXPECT_EQ(world->activeScene().name, "Shape Selection Scene");
    EXPECT_EQ(std::count_if(scenes.begin(), scenes.end(),
                            [](const Happened& s) { return s.what == "LoadingScene"; }),
              2);
}

TEST_F(LoadingTest, ATargetThatIsNotThereGoesHomeAndSaysWhy) {
    struct Case {
        const char* target;
        const char* logged;
    };
    for (const Case& c : {Case{"", "loading: no scene to go on to"},
                          Case{"Decoration Scene",
                               "loading: \"Decoration Scene\" is not in the "
                               "build; going home to \"MainMenuScene\""}}) {
        SCOPED_TRACE(c.target);
        NewRun();
        Constants::Get().nextScene = c.target;
        Load("LoadingScene");
        Run(4.1);
        EXPECT_EQ(world->activeScene().name, "MainMenuScene");
        EXPECT_TRUE(Log::Contains(c.logged));
    }
}

}  // namespace
}  // namespace vz::test
