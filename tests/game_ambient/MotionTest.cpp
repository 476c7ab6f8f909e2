// The ambient motions: the wandering wiggle, the smoke puffs and the flight along markers.
#include <glm/geometric.hpp>

#include "bench/support/Allocations.h"
#include "game/components/SmokeAnimationScript.h"
#include "game/components/SplineMoveScript.h"
#include "game/components/Wiggle.h"
#include "tests/game_making/MakingFixture.h"
#include "tests/support/RealFrames.h"

namespace vz::test {
namespace {

// Gives one picture on an empty canvas a wiggling, puffing or marker-following component, then
// steps frames and compares its place, alpha or timing with values worked out beforehand.
// Components start in the first frame after they are added, so their fields are set before it and
// their start points are read after it. Time limits sit a frame or so either side of an expected
// moment, since motion advances in whole frames. The last test needs a flight that refuses to
// start, and finds its message by searching the log for a piece of text.
bool Logged(const std::string& text) {
    for (const LogLine& line : Log::Lines()) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

class MotionTest : public MakingFixture {
  protected:
    // The canvas belongs to the world made by the base set-up, so the order can't be swapped.
    void SetUp() override {
        MakingFixture::SetUp();
        canvas = MakeCanvas();
    }
    GameObject* Thing(glm::vec2 at = {30, 40}) {
        GameObject* g = AddRect("Thing", canvas, at, {50, 50});
        g->AddComponent<Image>()->sprite =
            world->resources().Load<Sprite>("GameImages/Particles/Puff");
        return g;
    }
    // Despite its name, speed is the length of a trip in seconds: at 2 the object takes one second
    // out and one second back, so a larger value is slower.
    Wiggle* MakeWiggle(glm::vec3 distance, float speed) {
        auto* w = Thing()->AddComponent<Wiggle>();
        w->distance = distance;
        w->speed = speed;
        return w;
    }
    glm::vec3 Pos(const Component* c) const { return c->transform().localPosition(); }

    GameObject* canvas = nullptr;
};

// 200 frames are about 3.3 s, more than six trips of 0.5 s, so the object has to stay put across
// the starts of new trips too.
TEST_F(MotionTest, AWiggleWithNoDistanceNeverMoves) {
    Wiggle* w = MakeWiggle({0, 0, 0}, 0.5f);
    const glm::vec3 start = Pos(w);
    for (int i = 0; i < 200; ++i) {
        Frame();
        ASSERT_EQ(Pos(w), start);
    }
}

TEST_F(MotionTest, EachTripGoesOutToItsFarPointAndBackWithinTheDistance) {
    const glm::vec3 distance{40, 20, 0};
    Wiggle* w = MakeWiggle(distance, 2);
    Frame();  // started: the first trip begins now
    // Read after the first frame, because the wiggle takes its start point when it starts.
    const glm::vec3 home = w->startPos();
    for (int trip = 0; trip < 4; ++trip) {
        SCOPED_TRACE(trip);
        // Read again for each trip, as the far point is replaced when a trip ends.
        const glm::vec3 far = w->toPos();
        EXPECT_LE(std::abs(far.x - home.x), distance.x);
        EXPECT_LE(std::abs(far.y - home.y), distance.y);
        // A frame's step either side of the exact moment moves it 1.5 units at most.
        Run(1);
        EXPECT_LT(glm::distance(Pos(w), far), 2);  // at the far point half way
        Run(1);
        EXPECT_LT(glm::distance(Pos(w), home), 2);  // and back
        Run(1.0 / 60);                              // past the end: a new trip
        EXPECT_NE(w->toPos(), far);
    }
}

TEST_F(MotionTest, StopSlowsTheTripsToFourSecondsThenStandsStillAndStartSpeedsUpAgain) {
    Wiggle* w = MakeWiggle({30, 30, 0}, 1);
    Frame();
    w->StopWiggle();
    // 31 raises of 0.1 take 1 to about 4.1; the 32nd run, 32 x 0.035 s after the call, stops.
    Run(1.12 - 2.0 / 60);
    EXPECT_TRUE(w->canWiggle);
    // Three more frames reach about 1.137 s, just past that run.
    Run(3.0 / 60);
    EXPECT_FALSE(w->canWiggle);
    // Exactly 4, not the 4.1 that the raises had reached: the stop sets the final value.
    EXPECT_EQ(w->speed, 4);
    const glm::vec3 still = Pos(w);
    Run(1);
    EXPECT_EQ(Pos(w), still);

    w->StartWiggle();  // from where it stands, back down to the scene's trip length
    EXPECT_EQ(w->startPos(), still);
    // 31 steps of 0.035 s are 1.085 s; with 0.05 s to spare the trip length has come down from 4
    // to 1.
    Run(31 * 0.035 + 0.05);
    EXPECT_FLOAT_EQ(w->speed, 1);
    EXPECT_TRUE(w->canWiggle);
}

// A start height of -1 means the object's own y, here 50, while 0 is taken as a real height.
// Pauses are whole seconds from 2 up to but not including 5, and 5 s are added to each, which
// gives gaps of 7, 8 or 9 s.
TEST_F(MotionTest, PuffsStartAtTheirOwnYUnlessGivenOneAndComeEverySevenToNineSeconds) {
    for (const float from : {-1.0f, 0.0f}) {
        SCOPED_TRACE(from);
        NewWorld();
        canvas = MakeCanvas();
        GameObject* g = Thing({0, 50});
        g->GetComponent<Image>()->SetAlpha(0);
        auto* smoke = g->AddComponent<SmokeAnimationScript>();
        smoke->yPosFrom = from;
        smoke->yPosTo = 200;
        smoke->delayMin = 2;
        smoke->delayMax = 5;
        std::vector<double> starts;
        float lastY = Pos(smoke).y;
        while (Now() < 60) {
            Frame();
            const float y = Pos(smoke).y;
            // A puff only rises, so a drop in y marks the jump back to the start of the next one.
            if (y < lastY) {
                starts.push_back(Now());
                EXPECT_NEAR(y, from == -1 ? 50 : 0, 1e-3f);
            }
            lastY = y;
        }
        // Even with the longest gap of 9 s, 60 s hold at least five starts; this also keeps the
        // loop below from passing with nothing to compare.
        ASSERT_GE(starts.size(), 5u);
        for (size_t i = 1; i < starts.size(); ++i) {
            const double gap = starts[i] - starts[i - 1];
            EXPECT_TRUE(std::abs(gap - 7) < 0.02 || std::abs(gap - 8) < 0.02 ||
                        std::abs(gap - 9) < 0.02)
                << gap;
        }
    }
}

TEST_F(MotionTest, APuffFadesInThenOut) {
    GameObject* g = Thing();
    Image* image = g->GetComponent<Image>();
    image->SetAlpha(0);
    g->AddComponent<SmokeAnimationScript>();
    // The fade-in takes 1.5 s; the extra frame is the one that starts the script.
    Run(1.5 + 1.0 / 60);
    EXPECT_NEAR(image->color().a, 1, 0.02f);
    // At about 1.9 s the puff is still fully visible, so the fade-out does not begin straight
    // after the fade-in.
    Run(0.4);
    EXPECT_NEAR(image->color().a, 1, 0.02f);
    Run(1.8);
    EXPECT_NEAR(image->color().a, 0, 0.02f);
}

// The interval is the pause plus 5, but at least 1: -3 gives 2, while -40 would give -35 and is
// raised to 1.
TEST_F(MotionTest, PuffIntervalsAreWholeSecondsAndNeverNone) {
    for (const auto& [pause, interval] :
         std::vector<std::pair<int, int>>{{0, 5}, {3, 8}, {-3, 2}, {-40, 1}}) {
        EXPECT_EQ(SmokeAnimationScript::PuffInterval(pause), interval) << pause;
    }
}

// The outer two markers only shape the curve. The flight is never within 100 units of them, but it
// passes within 2 of the middle one.
TEST_F(MotionTest, AFlightOverFiveMarkersGoesFromTheSecondThroughTheThirdToTheFourth) {
    GameObject* path = AddRect("Path", canvas, {0, 0}, {0, 0});
    const std::vector<glm::vec2> markers = {
        {-300, -300}, {-200, 0}, {0, 100}, {200, 0}, {300, -300}};
    for (glm::vec2 m : markers) AddRect("Marker", path, m, {0, 0});
    GameObject* flyer = Thing({-200, 0});
    auto* spline = flyer->AddComponent<SplineMoveScript>();
    spline->cubes = &path->transform();
    Frame();
    ASSERT_TRUE(spline->visualizePath().valid());

    // Starts far above any real distance, so the first measurement replaces it.
    std::vector<float> nearest(markers.size(), 1e9f);
    const auto at = [&] { return glm::vec2(flyer->rectTransform()->anchoredPosition()); };
    Run(1);
    EXPECT_LT(glm::distance(at(), markers[1]), 1);  // waits a second at the start
    while (Now() < 4) {
        Frame();
        for (size_t i = 0; i < markers.size(); ++i)
            nearest[i] = std::min(nearest[i], glm::distance(at(), markers[i]));
    }
    EXPECT_GT(nearest[0], 100);
    EXPECT_LT(nearest[2], 2);
    EXPECT_GT(nearest[4], 100);
    EXPECT_LT(glm::distance(at(), markers[3]), 0.5f);  // stays at the end
}

// Markers laid out anew (a window that changed shape moves those anchored to its sides) take
// the flier with them, in flight and after it has arrived.
TEST_F(MotionTest, AFlightKeepsToItsMarkersWhenTheyMove) {
    GameObject* path = AddRect("Path", canvas, {0, 0}, {0, 0});
    std::vector<GameObject*> markers;
    for (glm::vec2 m :
         std::vector<glm::vec2>{{-300, -300}, {-200, 0}, {0, 100}, {200, 0}, {300, -300}})
        markers.push_back(AddRect("Marker", path, m, {0, 0}));
    GameObject* flyer = Thing({-200, 0});
    flyer->AddComponent<SplineMoveScript>()->cubes = &path->transform();
    const auto at = [&] { return glm::vec2(flyer->rectTransform()->anchoredPosition()); };
    Run(1.6);  // under way
    const glm::vec2 before = at();
    path->rectTransform()->SetAnchoredPosition({150, 0});
    Frame();
    EXPECT_NEAR(at().x - before.x, 150, 30);  // a frame's flight on top of the shift
    Run(4);
    EXPECT_LT(glm::distance(at(), glm::vec2(350, 0)), 0.5f);
    markers[3]->rectTransform()->SetAnchoredPosition({100, -40});
    Frame();
    EXPECT_LT(glm::distance(at(), glm::vec2(250, -40)), 0.5f);
}

// The flier follows its markers in every frame of the flight: following them allocates
// nothing on the frame's thread, drawn by the game's own renderer.
TEST_F(MotionTest, AFlightUnderWayAllocatesNothing) {
    RealFrames frames(world, screen);
    ASSERT_TRUE(frames.Open(kWidth, kHeight));
    GameObject* path = AddRect("Path", canvas, {0, 0}, {0, 0});
    for (glm::vec2 m :
         std::vector<glm::vec2>{{-300, -300}, {-200, 0}, {0, 100}, {200, 0}, {300, -300}})
        AddRect("Marker", path, m, {0, 0});
    GameObject* flyer = Thing({-200, 0});
    flyer->AddComponent<SplineMoveScript>()->cubes = &path->transform();
    Run(1.6);  // under way, its picture drawn
    const glm::vec3 before = flyer->transform().position();
    const auto allocations = ThisThreadAllocationCount();
    Run(1);
    EXPECT_EQ(ThisThreadAllocationCount() - allocations, 0u);
    EXPECT_NE(flyer->transform().position(), before);  // it flew on
}

TEST_F(MotionTest, AFlightWithTooFewMarkersStaysAndSaysSo) {
    GameObject* path = AddRect("Path", canvas, {0, 0}, {0, 0});
    for (int i = 0; i < 3; ++i) AddRect("Marker", path, {i * 100.0f, 0}, {0, 0});
    GameObject* flyer = Thing({10, 10});
    flyer->AddComponent<SplineMoveScript>()->cubes = &path->transform();
    // Long past the one-second wait at the start, so a flight that was merely late would show.
    Run(3);
    EXPECT_EQ(flyer->rectTransform()->anchoredPosition(), glm::vec2(10, 10));
    EXPECT_TRUE(Logged("SplineMoveScript on \"Thing\": 3 markers, a path needs 4"));
}

}  // namespace
}  // namespace vz::test
