// The splash timeline: bounce and blink sounds, the eyes, and the main menu at 3.85 s, the
// same whatever the player touches and silent with sound effects off.
#include "engine/ui/Animator.h"
#include "game/flow/SplashScene.h"
#include "tests/game_flow/FlowTest.h"

namespace vz::test {
namespace {

class SplashTest : public FlowTest, public ::testing::WithParamInterface<int> {};

// Times from the splash's start, its first frame. Every event lands on the first frame at or
// after its moment, so it may be up to one frame late.
constexpr double kFrame = 1.0 / 60.0;

void ExpectTimes(const std::vector<double>& got, std::vector<double> want, double start,
                 const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_GE(got[i] - start, want[i] - 1e-6) << what << " " << i;
        EXPECT_LE(got[i] - start, want[i] + kFrame + 1e-6) << what << " " << i;
    }
}

TEST_P(SplashTest, TimelineIsFixedAndTouchesChangeNothing) {
    const int soundOff = GetParam();
    world->settings().SetInt("Sfx", soundOff);
    world->settings().SetInt("isFromGamePlay", 1);
    world->time().targetFrameRate = 30;
    Load("Splash Scene");
    const double start = world->time().time;
    EXPECT_EQ(world->time().targetFrameRate, 60);
    EXPECT_EQ(world->settings().GetInt("isFromGamePlay"), 0);

    // Taps all over the screen and on the logo itself.
    auto& events = EventSystem::For(*world);
    for (int i = 0; i < 16; ++i)
        events.ScheduleTap(0.1 + 0.25 * i, {{float(i * 20 - 150), float(i * 30 - 200)}, ""});
    events.ScheduleTap(3.15, {{}, "Logo"});

    Transform* eyesTransform = Find("Logo")->transform().Find("Eyes");
    ASSERT_NE(eyesTransform, nullptr);
    GameObject* eyes = &eyesTransform->gameObject();
    auto* logo = Get<Animator>("Logo");
    std::vector<std::pair<double, double>> closed;  // intervals with the eyes shown
    while (world->time().time < start + 5) {
        Frame();
        if (scenes.size() > 1) break;  // the splash's objects are gone
        const double t = world->time().time - start;
        if (eyes->activeSelf() && (closed.empty() || closed.back().second >= 0))
            closed.push_back({t, -1});
        if (!eyes->activeSelf() && !closed.empty() && closed.back().second < 0)
            closed.back().second = t;
        if (t < 3.09 - 1e-6) EXPECT_TRUE(logo->enabled()) << t;
        if (t > 3.09 + kFrame) EXPECT_FALSE(logo->enabled()) << t;
    }
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1].what, "MainMenuScene");
    ExpectTimes({scenes[1].t}, {3.85}, start, "main menu");

    ASSERT_EQ(closed.size(), 3u);
    ExpectTimes({closed[0].first, closed[1].first, closed[2].first}, {3.10, 3.35, 3.60}, 0,
                "eyes closed");
    ExpectTimes({closed[0].second, closed[1].second, closed[2].second}, {3.20, 3.45, 3.70}, 0,
                "eyes open");

    if (soundOff) {
        EXPECT_TRUE(sounds.empty());
    } else {
        ExpectTimes(SoundTimes("Sounds/bounce"), {0.14, 1.07, 2.13}, start, "bounce");
        ExpectTimes(SoundTimes("Sounds/blink"), {3.10, 3.35, 3.60}, start, "blink");
        EXPECT_EQ(sounds.size(), 6u);
    }
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, SplashTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace vz::test
