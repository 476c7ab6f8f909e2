// Delayed and repeating calls, routines and the time scale.
#include <gtest/gtest.h>

#include "tests/support/Recorder.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

// A routine owner that stamps the game time of each step.
class Timeline : public Component {
    VZ_COMPONENT(Timeline)
  public:
    // Holds game times from Stamp but frame numbers from Frames, so a test should run only one
    // kind.
    std::vector<double> stamps;
    // In a resumed routine logicalTime is the moment the wait was due, not the time of the frame
    // that noticed it. The exact times checked below depend on that.
    void Stamp() { stamps.push_back(world().logicalTime()); }
    Routine Steps() {
        co_await Wait(0.14);
        Stamp();
        co_await Wait(0.93);
        Stamp();
        co_await Inner();
        Stamp();
    }
    // Awaited by Steps, which goes on at the same logical time at which this ends, so the last two
    // stamps are equal.
    Routine Inner() {
        co_await Wait(1.06);
        Stamp();
    }
    Routine Frames() {
        co_await NextFrame();
        stamps.push_back(double(world().time().frameCount));
        co_await EndOfFrame();
        stamps.push_back(double(world().time().frameCount));
    }
    // Never returns by itself; it runs until it is stopped or its object is deactivated or
    // destroyed.
    Routine Forever() {
        for (;;) {
            co_await Wait(0.1);
            Stamp();
        }
    }
};
VZ_REGISTER(Timeline, Component) {
    t.Operation("Stamp", &Timeline::Stamp);
}

// The journal without the lifecycle lines.
std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const auto& line : Journal()) {
        if (line.find("Ping") != std::string::npos || line.find("Count") != std::string::npos)
            out.push_back(line);
    }
    return out;
}

class TimeTest : public ::testing::Test {
  protected:
    // The journal is shared between tests. The members below are already built at this point, so
    // lines written while creating them are dropped too.
    void SetUp() override { Journal().clear(); }
    QuietLog quiet;
    World world{FixtureOptions()};
    // Needs world to be built first, so the order of these members matters. The pointer must not
    // be used once its object has been destroyed.
    Timeline* line = world.CreateObject("Line")->AddComponent<Timeline>();
};

TEST_F(TimeTest, ChainedWaitsKeepTheirExactTimesAtAnyFrameRate) {
    line->StartCoroutine(line->Steps());
    for (int i = 0; i < 100; ++i) world.Step(1 / 24.f);  // a coarse, uneven frame rate
    ASSERT_EQ(line->stamps.size(), 4u);
    // Frames fall at 0.125 and about 0.1667, so 0.14 can only be the due time.
    EXPECT_NEAR(line->stamps[0], 0.14, 1e-6);
    // 0.14 + 0.93. Counting the second wait from the frame at 0.1667 would give about 1.097, and
    // the error would grow with each wait.
    EXPECT_NEAR(line->stamps[1], 1.07, 1e-6);
    EXPECT_NEAR(line->stamps[2], 2.13, 1e-6);
    EXPECT_NEAR(line->stamps[3], 2.13, 1e-6);  // the outer routine goes on when the inner ends
}

TEST_F(TimeTest, DelayedAndRepeatingCallsRunByNameAndCancelByName) {
    auto* r = world.CreateObject("R")->AddComponent<Recorder>();
    r->label = "r";
    r->InvokeRepeating("Ping", 0.5f, 0.25f);
    r->Invoke("Count", 0.3f);  // argument-taking operation called without one: 0
    r->Invoke("Missing", 0.1f);
    // No time has passed yet, so the unknown name is reported when the call is made, not when it
    // falls due.
    EXPECT_TRUE(Log::Contains("delayed call \"Missing\" on Recorder of \"R\": no such operation"));
    EXPECT_TRUE(r->IsInvoking("Ping"));
    RunFor(world, 1.0);  // pings at 0.5, 0.75, 1.0
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Ping"), 3);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Count 0"), 1);
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    RunFor(world, 1.0);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Ping"), 3);
}

TEST_F(TimeTest, CancelAllStopsOnlyThatComponentsCalls) {
    auto* a = world.CreateObject("A")->AddComponent<Recorder>();
    auto* b = world.CreateObject("B")->AddComponent<Recorder>();
    a->label = "a";
    b->label = "b";
    a->Invoke("Ping", 0.2f);
    // Now two calls with the same name are pending on a, one single and one repeating; cancelling
    // without a name must drop both.
    a->InvokeRepeating("Ping", 0.1f, 0.1f);
    // Same name and same delay as the first call on a, so only the owner tells them apart.
    b->Invoke("Ping", 0.2f);
    a->CancelInvoke();
    RunFor(world, 0.5);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b.Ping"}));
}

TEST_F(TimeTest, TimeScaleZeroFreezesDelaysAndRoutinesButNotFrames) {
    auto* r = world.CreateObject("R")->AddComponent<Recorder>();
    r->label = "r";
    r->Invoke("Ping", 0.5f);
    line->StartCoroutine(line->Forever());
    // Stops between events: the routine has stamped at 0.1 and 0.2, and the ping still has 0.25 to
    // wait.
    RunFor(world, 0.25);
    world.time().timeScale = 0;
    // Frames go on for two seconds, far beyond both due times, while game time stays at 0.25.
    RunFor(world, 2.0);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(line->stamps.size(), 2u);
    const double frozenAt = world.time().time;
    EXPECT_NEAR(frozenAt, 0.25, 1e-4);
    world.time().timeScale = 1;
    // Game time reaches 0.55, which lets through the ping at 0.5 and the stamps at 0.3, 0.4 and
    // 0.5, making five in all.
    RunFor(world, 0.3);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Ping"}));
    EXPECT_EQ(line->stamps.size(), 5u);
}

TEST_F(TimeTest, FrameAwaitsResumeOnTheNextFrameAndAtTheEndOfThatFrame) {
    // Uses up frame 1, so the routine starts between two frames and its first resumption belongs
    // to frame 2.
    world.Step(1 / 60.f);
    line->StartCoroutine(line->Frames());
    world.Step(1 / 60.f);
    // One step has to serve both awaits: the start of the frame and then its end.
    ASSERT_EQ(line->stamps.size(), 2u);
    EXPECT_EQ(line->stamps[0], 2.0);
    EXPECT_EQ(line->stamps[1], 2.0);
}

TEST_F(TimeTest, RoutinesEndWithTheirObjectAndCanBeStopped) {
    RoutineHandle h = line->StartCoroutine(line->Forever());
    RunFor(world, 0.35);
    // Stamps at 0.1, 0.2 and 0.3; the next would be due at 0.4.
    EXPECT_EQ(line->stamps.size(), 3u);
    line->StopCoroutine(h);
    RunFor(world, 0.5);
    EXPECT_EQ(line->stamps.size(), 3u);

    line->StartCoroutine(line->Forever());
    line->gameObject().SetActive(false);  // deactivating stops its routines
    RunFor(world, 0.5);
    EXPECT_EQ(line->stamps.size(), 3u);

    line->gameObject().SetActive(true);
    line->StartCoroutine(line->Forever());
    Object::Destroy(&line->gameObject());
    RunFor(world, 0.5);  // must not touch the freed frame (the sanitizer build checks)
}

TEST(RandomTest, IntegerRangesExcludeTheUpperEndFloatRangesIncludeBoth) {
    // A fixed seed makes every run draw the same numbers.
    Random r(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        const float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        sawMin |= v == 0;
        // 2 is the largest value Range(0, 3) may give, so both ends of the allowed integers must
        // turn up.
        sawMax |= v == 2;
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range gives its lower bound, although the upper end is otherwise excluded.
    EXPECT_EQ(r.Range(5, 5), 5);
    // Equal seeds must give equal sequences.
    Random a(42), b(42);
    EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

TEST(CurveTest, HermiteThroughKeysAndHeldOutside) {
    // Keys at (0, 0) and (2, 4) give a slope of 2, so time 1 reads 2. Before the first key the
    // curve stays at 0, and after the last at 4.
    const AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(lin.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(lin.Evaluate(3), 4);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // A cubic with flat ends, 3t² - 2t³, gives 0.028 at 0.1, well below the straight line.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
}

}  // namespace
}  // namespace vz::test
