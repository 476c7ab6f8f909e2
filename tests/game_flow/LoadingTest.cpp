// The loading scene: 4 s of progress bar, then the scene last written to nextScene, or home
// when there is no such scene.
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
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
        Constants::For(*world).nextScene = "Stick Selection Scene";
        Constants::For(*world).showAdOnLoad = true;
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
        EXPECT_FALSE(Constants::For(*world).showAdOnLoad);
    }
}

// What the bar looks like, frame by frame, in its track's units from the track's left edge:
// the fill's square-cut left side always lies on the middle of the round cap (where the cap is
// full height), its front follows the time gone, and the rider stays on a 9:16 screen, which
// shows 288 canvas units either side of the middle.
TEST_F(LoadingTest, TheFillIsRoundAtBothEndsAndTheRiderStaysOnANarrowScreen) {
    Constants::For(*world).nextScene = "Stick Selection Scene";
    Load("LoadingScene");
    const double start = world->time().time;
    GameObject* bar = Find("Bar");
    RectTransform* cap = Find("Cap")->rectTransform();
    RectTransform* rider = Find("Rider")->rectTransform();
    const glm::mat4 toCanvas = glm::inverse(Find("Canvas")->transform().localToWorld());
    const float width = bar->rectTransform()->size().x, inset = 12;
    const float capLeft = cap->localPosition().x + width / 2, capWidth = cap->size().x;
    float riderLeft = 1e9f, riderRight = -1e9f;
    while (world->activeScene().name == "LoadingScene" && world->time().time < start + 4) {
        SCOPED_TRACE(world->time().time - start);
        const float x = bar->transform().localPosition().x;
        const float amount = bar->GetComponent<Image>()->fillAmount;
        const float capRight = capLeft + capWidth * cap->localScale().x;
        const float front = amount > 0 ? x + width - inset : capRight;
        EXPECT_NEAR(front - inset, (width - 2 * inset) * (world->time().time - start) / 4, 3);
        if (amount > 0) {
            EXPECT_FLOAT_EQ(cap->localScale().x, 1);
            EXPECT_NEAR(x + width * (1 - amount), capLeft + capWidth / 2, 0.5);
        }
        const LocalRect r = rider->rect();
        for (glm::vec2 corner : {r.min, r.min + r.size, r.min + glm::vec2(r.size.x, 0),
                                 r.min + glm::vec2(0, r.size.y)}) {
            const float cx = (toCanvas * rider->localToWorld() * glm::vec4(corner, 0, 1)).x;
            riderLeft = std::min(riderLeft, cx);
            riderRight = std::max(riderRight, cx);
        }
        Frame();
    }
    EXPECT_GT(riderLeft, -288);
    EXPECT_LT(riderRight, 288);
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
                          Case{"Toy Shop Scene",
                               "loading: \"Toy Shop Scene\" is not in the "
                               "build; going home to \"MainMenuScene\""},
                          Case{"Lost Scene",
                               "loading: \"Lost Scene\" could not be loaded; going home to "
                               "\"MainMenuScene\""}}) {
        SCOPED_TRACE(c.target);
        NewRun();
        // In the build, but its file is not on disk.
        std::vector<std::string> scenes = world->buildList();
        scenes.push_back("Lost Scene");
        world->SetBuildList(scenes);
        Constants::For(*world).nextScene = c.target;
        Load("LoadingScene");
        Run(4.1 + LoadingScene::kLoadGrace);
        EXPECT_EQ(world->activeScene().name, "MainMenuScene");
        EXPECT_TRUE(Log::Contains(c.logged));
    }
}

}  // namespace
}  // namespace vz::test
