// Single tweens and delayed calls: loops, speed, start values, game time, cancelling, targets
// that go away, splines and the move-to facility.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"
#include "tests/tween/Support.h"

namespace vz::test {
namespace {

// Checks single tweens and delayed calls in a world that holds one object, "Thing", with its
// transform at hand as t. The tests make tweens through Tween's static functions, advance the
// world's clock, and compare values, call counts and the state of the returned handles with what
// the times work out to. The fixture's members depend on their order: the world must exist before
// the object it creates, and the object before the reference to its transform.
class TweenTest : public ::testing::Test {
  protected:
    QuietLog quiet;
    World world{FixtureOptions()};
    GameObject* object = world.CreateObject("Thing");
    Transform& t = object->transform();
};

TEST_F(TweenTest, LoopsPlayTheirCountAndPingPongEndsWhereTheLastLegGoes) {
    // Each leg runs from 0 to 10 in 1 s, so 1.5 s is midway through the second leg: 5, whether
    // that leg starts over or runs back. A ping-pong counts each leg as a play, so an even count
    // rests at 0 and an odd one at 10.
    struct Case {
        int plays;
        LoopType type;
        float at1_5;  // the value 1.5 s in
        float end;    // where it rests
        double done;  // when OnComplete runs; < 0 never
    };
    const Case cases[] = {
        {1, LoopType::Restart, 10, 10, 1.0}, {3, LoopType::Restart, 5, 10, 3.0},
        {2, LoopType::PingPong, 5, 0, 2.0},  {3, LoopType::PingPong, 5, 10, 3.0},
        {4, LoopType::PingPong, 5, 0, 4.0},  // there and back twice
        {-1, LoopType::PingPong, 5, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.plays << (c.type == LoopType::PingPong ? " ping-pong" : " restart"));
        float value = -1;
        int completions = 0;
        const double start = world.time().time;
        double completedAt = -1;
        Tween tw = Tween::Value(0, 10, 1, [&](float v) { value = v; })
                       .SetLoops(c.plays, c.type)
                       .OnComplete([&] {
                           ++completions;
                           completedAt = world.time().time - start;
                       });
        RunFor(world, 1.5);
        EXPECT_NEAR(value, c.at1_5, 1e-3);
        RunFor(world, 10);
        if (c.done < 0) {
            EXPECT_TRUE(tw.IsActive());
            EXPECT_EQ(completions, 0);
            // The endless tween has to be cancelled here, because its setter writes to value,
            // which goes out of scope with this round.
            tw.Kill();
        } else {
            EXPECT_FALSE(tw.IsActive());
            EXPECT_EQ(completions, 1);
            EXPECT_EQ(value, c.end);
            // Completion is noticed in the frame that crosses the end, so it may be up to one
            // frame late.
            EXPECT_NEAR(completedAt, c.done, 1.0 / 60 + 1e-6);
        }
    }
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndDelayedCalls) {
    Tween::MoveLocalX(t, 10, 1);
    bool called = false;
    Tween::DelayedCall(object, 0.8f, [&] { called = true; });
    RunFor(world, 0.5);
    world.time().timeScale = 0;
    const float frozen = t.localPosition().x;
    EXPECT_NEAR(frozen, 5, 0.2);
    RunFor(world, 5);
    EXPECT_EQ(t.localPosition().x, frozen);
    EXPECT_FALSE(called);
    world.time().timeScale = 2;  // and twice as fast once it runs again
    // 0.5 s had been played before the freeze, and 0.2 s at double speed adds 0.4. That makes 0.9
    // s of game time: past the call's 0.8, with x at 9. The 0.1 s after it adds another 0.2 and
    // ends the move.
    RunFor(world, 0.2);
    EXPECT_TRUE(called);
    EXPECT_NEAR(t.localPosition().x, 9, 0.01);
    RunFor(world, 0.1);
    EXPECT_EQ(t.localPosition().x, 10);
}

TEST_F(TweenTest, SpeedSetsTheDurationFromTheDistanceAtTheStart) {
    // The value moves during the delay: the speed is measured from where the tween begins.
    Tween move = Tween::MoveLocalX(t, 10, 0).SetSpeed(5).SetDelay(0.5f);
    t.SetLocalPosition({-5, 0, 0});
    RunFor(world, 0.5 + 1.5);
    EXPECT_NEAR(t.localPosition().x, 2.5f, 0.1f);  // 15 units at 5 a second: halfway
    EXPECT_NEAR(move.duration(), 3.0f, 1e-5f);
    RunFor(world, 1.6);
    EXPECT_EQ(t.localPosition().x, 10);
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, FromValuesApplyWhenTheTweenStarts) {
    t.SetLocalScale(glm::vec3(1));
    Tween::Scale(t, glm::vec3(1), 0.25f).From(1.2f).SetDelay(0.5f).SetEase(Ease::InBack);
    RunFor(world, 0.25);
    EXPECT_EQ(t.localScale(), glm::vec3(1));  // still waiting
    // Ends just after the delay, when the start value has been applied and the ease has hardly
    // begun to change it.
    world.Step(0.25f + 1e-4f);
    EXPECT_NEAR(t.localScale().x, 1.2f, 1e-3f);
    RunFor(world, 0.25);
    EXPECT_EQ(t.localScale(), glm::vec3(1));

    auto* tint = object->AddComponent<Tint>();
    Tween::Alpha(*object, 1, 1.5f).From(0.0f);
    RunFor(world, 0.75);
    EXPECT_NEAR(tint->tint.a, 0.5f, 0.02f);
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTweensQuietly) {
    GameObject* other = world.CreateObject("Other");
    int completions = 0, updates = 0;
    Tween move =
        Tween::MoveLocalY(t, 10, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    Tween::DelayedCall(object, 0.8f, [&] { ++completions; });
    // The target here is a component, which goes away along with its object.
    Tween::Value(object->AddComponent<Tint>(), 0, 1, 1, [&](float) { ++updates; });
    Tween::MoveLocalY(other->transform(), 10, 1);
    RunFor(world, 0.5);
    // From here on object and t refer to something that is going away, so the rest uses only the
    // other object and the handles.
    Object::Destroy(object);
    // Two callbacks add to updates, OnUpdate and the value's setter, hence the allowance of 2 for
    // one more frame.
    const int updatesBefore = updates;
    RunFor(world, 1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_LE(updates, updatesBefore + 2);  // at most the frame in which it was still there
    EXPECT_EQ(other->transform().localPosition().y, 10);
    move.SetEase(Ease::OutBack).Kill();  // a handle outliving its tween is harmless
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayCancelAndDestroyWhatIsRunning) {
    GameObject* victim = world.CreateObject("Victim");
    Tween b = Tween::MoveLocalX(victim->transform(), 10, 1);
    Tween c = Tween::MoveLocalX(world.CreateObject("C")->transform(), 10, 1);
    int aUpdates = 0;
    // Declared first and assigned after, so that the setter can refer to the handle of its own
    // tween.
    Tween a;
    a = Tween::Value(0, 1, 1, [&](float v) {
        ++aUpdates;
        if (v > 0.25f) {
            a.Kill();  // itself, from inside its own callback
            b.Kill();
            // This branch is entered once, as the setter has just cancelled its own tween. At that
            // point c is still active, so "C" is the object destroyed, and c must end with it; the
            // victim stays, its move cut short by b.Kill().
            world.DestroyImmediate(c.IsActive() ? *world.Find("C") : *victim);
        }
    });
    bool lateRan = false;
    // KillAll runs inside a delayed call and must not reach the call made right after it, which is
    // due about 0.6 s in.
    Tween::DelayedCall(nullptr, 0.5f, [&] {
        Tween::KillAll();
        Tween::DelayedCall(nullptr, 0.1f, [&] { lateRan = true; });  // made after the cancelling
    });
    RunFor(world, 1.2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(world.Find("C"), nullptr);
    EXPECT_LT(victim->transform().localPosition().x, 10);
    EXPECT_LT(aUpdates, 30);
    EXPECT_TRUE(lateRan);
}

TEST_F(TweenTest, AValueSetterCancellingTweensBeforeAndAfterItInTheSameFrame) {
    // Plain value tweens run on the fast path; a setter that kills others mid-pass must take
    // effect at once for those later in the frame and leave the earlier ones' call counted.
    std::vector<int> calls(100, 0);
    // Both vectors have their full size from the start, so the setters can use them by index while
    // all the tweens run.
    std::vector<Tween> tweens(100);
    bool armed = false;
    for (int i = 0; i < 100; ++i) {
        tweens[i] = Tween::Value(0, 1, 10, [&, i](float) {
            ++calls[i];
            // armed picks out a single frame for the cancelling and is cleared at once, so it
            // happens just that one time.
            if (i == 50 && armed) {
                armed = false;
                tweens[10].Kill();
                tweens[70].Kill();
            }
        });
    }
    for (int f = 0; f < 3; ++f) world.Step(0.1f);
    armed = true;
    // The fourth frame. Setters run in the order the tweens were made, so number 10 has had its
    // fourth call when number 50 cancels it, while number 70 is still waiting and stays at 3.
    // Numbers 50 and 99 go on to 3 + 1 + 3 = 7 calls.
    world.Step(0.1f);
    EXPECT_EQ(calls[10], 4);  // ran before the setter killed it
    EXPECT_EQ(calls[70], 3);  // killed before its turn
    for (int f = 0; f < 3; ++f) world.Step(0.1f);
    EXPECT_EQ(calls[10], 4);
    EXPECT_EQ(calls[70], 3);
    EXPECT_EQ(calls[50], 7);
    EXPECT_EQ(calls[99], 7);
    EXPECT_FALSE(tweens[10].IsActive());
    EXPECT_TRUE(tweens[11].IsActive());
}

TEST_F(TweenTest, KillTargetCancelsAnObjectsTweensOnItsRectAndItsComponents) {
    GameObject* panel = world.CreateObject("Panel", nullptr, true);
    auto* tint = panel->AddComponent<Tint>();
    Tween::MoveAnchoredX(*panel->rectTransform(), 100, 1);
    Tween::Scale(panel->transform(), glm::vec3(2), 1);
    Tween::Alpha(*tint, 0, 1);
    Tween::Value(tint, 0, 1, 1, [](float) {});
    bool called = false;
    Tween::DelayedCall(panel, 0.5f, [&] { called = true; });
    Tween elsewhere = Tween::MoveLocalX(t, 10, 1);
    EXPECT_TRUE(Tween::IsTweening(*panel));

    // The tint is the target of the alpha tween and the value tween. That leaves three for the
    // panel: the anchored move on its rect, the scale, and the delayed call. The move on the other
    // object must not be touched.
    EXPECT_EQ(Tween::KillTarget(*tint), 2);  // only what targets the component itself
    EXPECT_EQ(Tween::KillTarget(*panel), 3);
    EXPECT_FALSE(Tween::IsTweening(*panel));
    RunFor(world, 1);
    EXPECT_FALSE(called);
    EXPECT_EQ(panel->rectTransform()->anchoredPosition().x, 0);
    EXPECT_EQ(tint->tint.a, 1);
    EXPECT_EQ(t.localPosition().x, 10);
    EXPECT_FALSE(elsewhere.IsActive());
}

TEST_F(TweenTest, IdsCancelOneTweenOrAGroup) {
    Tween one = Tween::MoveLocalX(t, 10, 1);
    Tween two = Tween::MoveLocalY(t, 10, 1).SetId(7);
    Tween three = Tween::Value(0, 1, 1, [](float) {}).SetId(7);
    const int id = one.id();
    // Ids given out by default lie above the range for chosen ones, so cancelling group 7 cannot
    // hit a tween that was never given an id.
    EXPECT_GT(id, Tween::kMaxUserId);
    EXPECT_EQ(two.id(), 7);
    EXPECT_EQ(Tween::Kill(7), 2);
    EXPECT_EQ(Tween::Kill(id), 1);
    EXPECT_EQ(Tween::Kill(id), 0);  // an id that has gone names nothing
    EXPECT_FALSE(one.IsActive() || two.IsActive() || three.IsActive());
}

TEST_F(TweenTest, ASplineOverFivePointsTravelsFromTheSecondToTheFourth) {
    const std::vector<glm::vec3> points = {
        {-3, -2, 0}, {0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {7, -2, 0}};
    t.SetLocalEulerAngles({0, 0, 30});
    t.SetPosition({9, 9, 0});
    Tween move = Tween::Spline(t, points, 0).SetSpeed(5).SetDelay(1);
    const float duration = move.duration();
    // The straight way from the second point to the fourth is 4 units, or 0.8 s at 5 a second. The
    // upper bound is 1.2 times the two chords through the third point, about 4.47 units, so the
    // duration must lie between 0.8 and about 1.07 s.
    EXPECT_GT(duration, glm::distance(points[1], points[3]) / 5);  // it curves through the third
    EXPECT_LT(
        duration,
        1.2f * (glm::distance(points[1], points[2]) + glm::distance(points[2], points[3])) / 5);

    float nearestToThird = 1e9f, nearestToEnds = 1e9f;
    bool started = false;
    RunChecked(world, 1 + duration + 0.5, 1 / 60.f, [&](double time) {
        const glm::vec3 p = t.position();
        if (time < 1 - 1e-4) {
            EXPECT_EQ(p, glm::vec3(9, 9, 0));  // waits out its delay where it was
            return;
        }
        if (!started) {
            // At 5 units a second a frame covers at most 5 / 60, so the first frame after the
            // delay is no farther than that from the second point. The same length serves below to
            // tell that the path goes through the third.
            EXPECT_LT(glm::distance(p, points[1]), 5.0f / 60 + 1e-4f);
            started = true;
        }
        nearestToThird = std::min(nearestToThird, glm::distance(p, points[2]));
        nearestToEnds =
            std::min({nearestToEnds, glm::distance(p, points[0]), glm::distance(p, points[4])});
        EXPECT_NEAR(t.localEulerAngles().z, 30, 1e-4);  // never turned to face the path
    });
    EXPECT_LT(nearestToThird, 5.0f / 60);
    // The first and last points each lie about 3.6 units from the nearer end of the path, so
    // keeping 2.5 away shows that they are not visited.
    EXPECT_GT(nearestToEnds, 2.5f);
    EXPECT_NEAR(glm::distance(t.position(), points[3]), 0, 1e-5);

    // Three points are too few: the handle returned is inactive from the start, and the reason is
    // in the log.
    EXPECT_FALSE(Tween::Spline(t, {points[0], points[1], points[2]}, 1).IsActive());
    EXPECT_TRUE(Log::Contains("a path needs four points or more, it has 3"));
}

TEST_F(TweenTest, MoveToChangesTheNamedAxesAndCallsAnOperationByNameWithItsArgument) {
    GameObject* settings = world.CreateObject("Settings Button");
    auto* menu = settings->AddComponent<Menu>();
    GameObject* button = world.CreateObject("Home", &settings->transform());
    button->transform().SetLocalPosition({100, 40, 0});
    // Axes::X leaves y and z alone; the 999s are there to show up if either were written.
    Tween::MoveTo(button->transform(), {-50, 999, 999}, 0.25f, Space::Local, Axes::X)
        .SetEase(Ease::InBack)
        .OnCompleteCall(*settings, "HideButton", button);
    RunFor(world, 0.2);
    EXPECT_TRUE(button->activeSelf());
    RunFor(world, 0.1);
    EXPECT_EQ(button->transform().localPosition(), glm::vec3(-50, 40, 0));
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(menu->hidden, 1);

    // In world space, and with a receiver that has gone by the end: skipped, and said so.
    settings->transform().SetLocalPosition({10, 0, 0});
    GameObject* gone = world.CreateObject("Gone");
    Tween::MoveTo(button->transform(), {0, 0, 0}, 0.25f, Space::World)
        .OnCompleteCall(*gone, "HideButton", button);
    Object::Destroy(gone);
    RunFor(world, 0.3);
    // The parent stands at x = 10, so the world position 0 is -10 in local terms.
    EXPECT_EQ(button->transform().localPosition(), glm::vec3(-10, 0, 0));
    EXPECT_EQ(menu->hidden, 1);
    EXPECT_TRUE(
        Log::Contains("tween completion call \"HideButton\" skipped: its receiver has gone"));
}

TEST_F(TweenTest, TweensWithoutATargetEndWithTheirSceneThoseOnPersistentObjectsGoOn) {
    ASSERT_TRUE(world.LoadSceneNow("First"));
    GameObject* keeper = world.CreateObject("Keeper");
    keeper->DontDestroyOnLoad();
    bool sceneCall = false, keptCall = false;
    // Without a target this call belongs to the scene and must end with it. The two made for the
    // keeper carry on through the change: the call is due at 1 s, within the time run below, and
    // the 2 s fade is still under way at the end.
    Tween::DelayedCall(nullptr, 1, [&] { sceneCall = true; });
    Tween::DelayedCall(keeper, 1, [&] { keptCall = true; });
    Tween fade = Tween::Value(keeper, 0, 1, 2, [](float) {});
    world.Step(1 / 60.f);
    ASSERT_TRUE(world.LoadScene("Second"));
    world.Step(1 / 60.f);
    RunFor(world, 1.5);
    EXPECT_FALSE(sceneCall);
    EXPECT_TRUE(keptCall);
    EXPECT_TRUE(fade.IsActive());
}

}  // namespace
}  // namespace vz::test
