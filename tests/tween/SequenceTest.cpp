// Sequences: the game's timelines (pouring the sugar, starting the machine, the tutorial
// hand's move hint) checked frame by frame at uneven frame rates, and how steps, nested
// sequences, loops and cancelling combine.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <random>

#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"
#include "tests/tween/Support.h"

namespace vz::test {
namespace {

// Progress of a step that runs from `from` to `to` seconds, eased.
float Step(double u, double from, double to, Ease ease = Ease::Linear) {
    // The two returns come before the division, so a step of no length (from == to) never divides
    // by zero, and times outside the step give exactly 0 or 1. Inside it, Step(1.25, 1, 1.5) is
    // the ease at 0.25 / 0.5 = 0.5.
    if (u <= from) return 0;
    if (u >= to) return 1;
    return EaseValue(ease, float((u - from) / (to - from)));
}

class SequenceTest : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse, so quiet is there for the whole
    // life of the world.
    QuietLog quiet;
    World world{FixtureOptions()};
};

// Plays the pouring at 7 and at 60 frames a second and compares each frame with values worked out
// from the time alone. Counted from t0, the tilt lasts until 0.75, the pause until 0.95, the
// machine's sugar until 3.7, the tilt back until 4.45 and the second pause until 4.6. The bowl's
// sugar (0.75 to 3.5) and the slide (4.6 to 5.05) are started inside callbacks, so they run
// alongside and add nothing to the sequence's length.
TEST(PouringTest, KeepsItsTimelineAtAnyFrameRateAndAtOnceStepsRunAlongside) {
    QuietLog quiet;
    for (float step : {1 / 7.f, 1 / 60.f}) {
        SCOPED_TRACE(step);
        // Each rate gets a new world because the check below subtracts t0 from the world's time as
        // it stands, which needs a clock that starts at 0.
        World world{FixtureOptions()};
        Transform& bowl = world.CreateObject("Bowl")->transform();
        Transform& bowlSugar = world.CreateObject("Sugar", &bowl)->transform();
        Transform& machineSugar = world.CreateObject("Sugar In Machine")->transform();
        machineSugar.SetLocalPosition({0, -60, 0});
        bool completeSeen = false, switchHint = false;

        // Pouring begins 0.3 s in, from a delayed call: its times count from that moment.
        const double t0 = 0.3;
        Tween::DelayedCall(nullptr, float(t0), [&] {
            bowl.SetLocalPosition({140, 102, 0});
            Tween::Sequence(&bowl.gameObject())
                .Append(Tween::RotateZ(bowl, 45, 0.75f).SetEase(Ease::OutBack))
                .AppendCallback([&] { Tween::MoveLocalY(bowlSugar, -98, 2.75f); })
                .AppendInterval(0.2f)
                .Append(Tween::MoveLocalY(machineSugar, -5, 2.75f))
                .AppendCallback([&] {
                    // The steps before have finished: both are exactly at their ends.
                    EXPECT_EQ(bowl.localEulerAngles().z, 45);
                    EXPECT_EQ(machineSugar.localPosition().y, -5);
                    completeSeen = true;
                })
                .Append(Tween::RotateZ(bowl, 0, 0.75f).SetEase(Ease::InBack))
                .AppendInterval(0.15f)
                .AppendCallback([&] { Tween::MoveLocalX(bowl, 510, 0.45f); })
                .AppendCallback([&] {
                    EXPECT_EQ(bowl.localPosition().x, 140);  // the slide has only just been started
                    switchHint = true;
                });
        });

        // 5.5 s of game time reaches u = 5.2, beyond the end of the slide at 5.05.
        RunChecked(world, 5.5, step, [&](double now) {
            const double u = now - t0;  // seconds since pouring began
            // Until pouring begins the bowl has not been put at x = 140, so the formulas below do
            // not hold yet.
            if (u < 0) return;
            // The tilt up and the tilt back never overlap, so their product follows both: at u = 2
            // it is 45 * 1 * (1 - 0) = 45. Early in the way back InBack is negative, which takes
            // the tilt beyond 45 for a while.
            const float tilt =
                45 * Step(u, 0, 0.75, Ease::OutBack) * (1 - Step(u, 3.7, 4.45, Ease::InBack));
            EXPECT_NEAR(bowl.localEulerAngles().z, tilt, 1e-3) << u;
            EXPECT_NEAR(bowlSugar.localPosition().y, -98 * Step(u, 0.75, 3.5), 1e-3) << u;
            EXPECT_NEAR(machineSugar.localPosition().y, -60 + 55 * Step(u, 0.95, 3.7), 1e-3) << u;
            EXPECT_NEAR(bowl.localPosition().x, 140 + 370 * Step(u, 4.6, 5.05), 1e-3) << u;
            if (!NearAny(u, {3.7, 4.6})) {
                EXPECT_EQ(completeSeen, u > 3.7) << u;
                EXPECT_EQ(switchHint, u > 4.6) << u;
            }
        });
        EXPECT_TRUE(switchHint);
    }
}

// The scale takes 0 to 1 s, the stick's move 1 to 1.5, the pause lasts until 1.65 and the rotation
// until 2.1. OnStart runs when the move's turn comes, not when the sequence is built, so the sound
// is due at 1 + 0.2 = 1.2 s, while the stick is still moving.
TEST_F(SequenceTest, MachineStartTimesTheStickAndTheSoundFromTheStepsStart) {
    Transform& candy = world.CreateObject("Candy In Machine")->transform();
    Transform& stick = world.CreateObject("Candy Stick")->transform();
    candy.SetLocalScale(glm::vec3(0.2f));
    stick.SetLocalPosition({400, 0, 0});
    bool flipping = false, sound = false, stickHint = false;
    Tween::Sequence()
        .Append(Tween::Scale(candy, glm::vec3(1), 1))
        .AppendCallback([&] { flipping = true; })
        .Append(Tween::MoveLocalX(stick, 190, 0.5f).OnStart([&] {
            Tween::DelayedCall(nullptr, 0.2f,
                               [&] { sound = true; });  // the sound 0.2 s after it starts
        }))
        .AppendInterval(0.15f)
        .Append(Tween::Rotate(stick, {0, 0, 120}, 0.45f))
        .AppendCallback([&] { stickHint = true; });
    // Frames of 0.09 s do not land on the step boundaries: one ends at 0.99 and the next at 1.08.
    // The time left over must go to the following step, so at 1.08 the stick is already expected
    // at 400 - 210 * 0.16 = 366.4.
    RunChecked(world, 2.5, 0.09f, [&](double u) {
        EXPECT_NEAR(candy.localScale().x, 0.2f + 0.8f * Step(u, 0, 1), 1e-4) << u;
        EXPECT_NEAR(stick.localPosition().x, 400 - 210 * Step(u, 1, 1.5), 1e-3) << u;
        EXPECT_NEAR(stick.localEulerAngles().z, 120 * Step(u, 1.65, 2.1), 1e-3) << u;
        if (!NearAny(u, {1, 1.2, 2.1})) {
            EXPECT_EQ(flipping, u > 1) << u;
            EXPECT_EQ(sound, u > 1.2) << u;
            EXPECT_EQ(stickHint, u > 2.1) << u;
        }
    });
}

// The tutorial hand's move hint, as its component builds it: each cycle is a sequence whose
// last step, a delayed call, starts the next cycle.
struct MoveHint {
    GameObject* help;
    GameObject* hand;
    glm::vec3 start, end;
    bool canShow = true;
    int cycles = 0;
    int animId = 0;

    // Builds one cycle and keeps its id, in place of the id of the cycle before, for Stop to
    // cancel. With a travel of T seconds the steps end at 0.25, 0.4, 0.4 + T, 0.7 + T, 1.1 + T
    // (the hand is hidden) and 2.6 + 2T, where the last call enters Cycle again.
    void Cycle() {
        // Once Stop has cleared canShow, the chain cannot begin again even if another call
        // arrives.
        if (!canShow) return;
        ++cycles;
        Transform& t = help->transform();
        t.SetPosition(start);
        hand->SetActive(true);
        // Measured after the object is back at start, so it covers the whole path at 5 units a
        // second: from the origin to (6, 8, 0) is 10 units, or 2 s.
        const float travel = glm::distance(t.position(), end) / 5;
        animId = Tween::Sequence()
                     .Append(Tween::Scale(t, glm::vec3(1), 0.25f).From(1.2f).SetEase(Ease::InBack))
                     .AppendInterval(0.15f)
                     .Append(Tween::Move(t, end, travel))
                     .Append(Tween::Scale(t, glm::vec3(0.8f), 0.3f).SetEase(Ease::OutBounce))
                     .Append(Tween::DelayedCall(help, 0.4f, [this] { hand->SetActive(false); }))
                     .Append(Tween::DelayedCall(help, travel + 1.5f, [this] { Cycle(); }))
                     .id();
    }
    // Closes the chain first, then cancels the sequence by its id and whatever still targets
    // either object. The scale is set back by hand because a cancelled scale step leaves it
    // somewhere between its ends.
    void Stop() {
        canShow = false;
        Tween::Kill(animId);
        Tween::KillTarget(*hand);
        Tween::KillTarget(*help);
        hand->SetActive(false);
        help->transform().SetLocalScale(glm::vec3(1));
    }
};

TEST_F(SequenceTest, MoveHintCyclesLastTwoPointSixSecondsPlusTwiceTheTravel) {
    struct Case {
        glm::vec3 end;
        double travel, cycle;
    };
    // The first case travels 2 s, so its cycle is 2.6 + 2 * 2 = 6.6 s. The second starts where it
    // ends, which gives a move step of no length and a cycle of 2.6 s.
    for (const Case& c : {Case{{6, 8, 0}, 2.0, 6.6}, Case{{1, 1, 0}, 0.0, 2.6}}) {
        SCOPED_TRACE(c.cycle);
        GameObject* help = world.CreateObject("Help");
        GameObject* hand = world.CreateObject("Hand", &help->transform());
        const glm::vec3 start = c.travel > 0 ? glm::vec3(0) : c.end;
        MoveHint hint{help, hand, start, c.end};
        // Both cases share the fixture's world, whose clock has moved on by the second one, so
        // times are counted from here.
        const double origin = world.time().time;
        hint.Cycle();
        const double T = c.travel;
        RunChecked(world, 2.5 * c.cycle, 1 / 50.f, [&](double now) {
            const double u = now - origin;
            const double v = std::fmod(u, c.cycle);  // into the current cycle
            // At the turn of a cycle the scale jumps from 0.8 to 1.2, and a rounding error is
            // enough for fmod to put the frame on the other side, so frames there are not judged.
            if (NearAny(v, {0, c.cycle}, 1e-3)) return;
            const glm::vec3 at = start + (c.end - start) * (T > 0 ? Step(v, 0.4, 0.4 + T) : 1.0f);
            EXPECT_LT(glm::distance(help->transform().position(), at), 1e-3) << u;
            // InBack dips below zero first, so the scale climbs a little above 1.2 (about 1.2175
            // half-way) before it falls to 1.
            float scale = 1.2f - 0.2f * Step(v, 0, 0.25, Ease::InBack);
            if (v >= 0.4 + T) scale = 1 - 0.2f * Step(v, 0.4 + T, 0.7 + T, Ease::OutBounce);
            EXPECT_NEAR(help->transform().localScale().x, scale, 1e-4) << u;
            if (!NearAny(v, {1.1 + T})) EXPECT_EQ(hand->activeSelf(), v < 1.1 + T) << u;
        });
        // In 2.5 cycles' time, cycles begin at 0, 1 and 2 cycle lengths.
        EXPECT_EQ(hint.cycles, 3);

        // Stopped in the middle of the fourth cycle's move: hidden at once, scale back to 1,
        // left where it was.
        RunFor(world, origin + 3 * c.cycle + 0.4 + T / 2 - world.time().time);
        hint.Stop();
        const glm::vec3 stoppedAt = help->transform().position();
        if (T > 0) EXPECT_NEAR(glm::distance(stoppedAt, start), 5, 0.2);
        RunFor(world, 3 * c.cycle);
        EXPECT_EQ(hint.cycles, 4);
        EXPECT_FALSE(hand->activeSelf());
        EXPECT_EQ(help->transform().localScale(), glm::vec3(1));
        EXPECT_EQ(help->transform().position(), stoppedAt);
        EXPECT_EQ(Tween::ActiveCount(), 0);
    }
}

TEST_F(SequenceTest, JoinInsertNestedLoopsAndCompletion) {
    Transform& t = world.CreateObject("T")->transform();
    int innerCalls = 0;
    bool inserted = false, done = false;
    Tween inner =
        Tween::Sequence().AppendInterval(0.5f).AppendCallback([&] { ++innerCalls; }).SetLoops(2);
    Tween outer = Tween::Sequence()
                      .Append(Tween::MoveLocalX(t, 1, 1))
                      .Join(Tween::MoveLocalY(t, 1, 0.5f))  // alongside the move on x
                      .Append(inner)
                      .InsertCallback(0.25f, [&] { inserted = true; })
                      .OnComplete([&] { done = true; });
    EXPECT_FLOAT_EQ(outer.duration(), 2.0f);
    RunFor(world, 0.5);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(t.localPosition().y, 1);
    EXPECT_TRUE(inserted);
    // 1.5 s in, the nested sequence has had time for the first of its two plays.
    RunFor(world, 1.0);
    EXPECT_EQ(innerCalls, 1);
    // The extra 0.02 s carries the clock clearly past the end at 2 s, whatever the frames'
    // rounding.
    RunFor(world, 0.52);
    EXPECT_EQ(innerCalls, 2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

// Killing by target takes away just the item's move: the callback after it and the shadow's move
// must still finish within the 1.75 s that are run. Killing the other sequence by id must also
// drop its callback, which would otherwise bring calls to 101.
TEST_F(SequenceTest, CancellingOneStepLeavesTheTimelineCancellingTheSequenceDropsItAll) {
    GameObject* item = world.CreateObject("Item");
    GameObject* shadow = world.CreateObject("Shadow");
    int calls = 0;
    Tween::Sequence()
        .Append(Tween::MoveLocalY(item->transform(), 50, 1))
        .AppendCallback([&] { ++calls; })  // a later step: not the item's, so it still runs
        .Append(Tween::MoveLocalY(shadow->transform(), -40, 0.5f));
    Tween other = Tween::Sequence().AppendInterval(0.5f).AppendCallback([&] { calls += 100; });
    RunFor(world, 0.25);
    Tween::KillTarget(*item);
    Tween::Kill(other.id());
    const float itemY = item->transform().localPosition().y;
    RunFor(world, 1.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(item->transform().localPosition().y, itemY);
    EXPECT_EQ(shadow->transform().localPosition().y, -40);
}

TEST_F(SequenceTest, ASequenceThatRestartsItselfRunsUntilAllTweensAreCancelled) {
    // The candy in the machine mirrors itself every 0.1 s, without end.
    Transform& candy = world.CreateObject("Candy")->transform();
    int flips = 0;
    // The function refers to itself and to the locals around it, so it has to stay alive while a
    // sequence it made can still run. The last callback of each round builds the next round's
    // sequence.
    std::function<void()> flip = [&] {
        Tween::Sequence()
            .AppendCallback([&] {
                candy.SetLocalScale({-1, 1, 0});
                ++flips;
            })
            .AppendInterval(0.1f)
            .AppendCallback([&] {
                candy.SetLocalScale({1, 1, 0});
                ++flips;
            })
            .AppendInterval(0.1f)
            .AppendCallback([&] { flip(); });
    };
    flip();
    // Ten frames of 1/9 s end at about 1.11 s. Each is longer than the 0.1 s interval, so the time
    // left over has to pass through callbacks and into the newly made sequence, or the flips would
    // fall behind.
    RunChecked(world, 1.05, 1 / 9.f, [](double) {});  // a frame rate that skips whole steps
    EXPECT_EQ(flips, 12);                             // at 0, 0.1, ... 1.1
    // Just one sequence is live, since each ends as it starts the next. Cancelling it also ends
    // the use of this test's locals by its callbacks.
    EXPECT_EQ(Tween::KillAll(), 1);
    RunFor(world, 1);
    EXPECT_EQ(flips, 12);
}

TEST_F(SequenceTest, CallbacksThatCancelMakeAndDestroyAtRandomNeverTouchWhatHasGone) {
    // Run under the sanitizers, this is where a freed tween or object would show.
    std::mt19937 random(7);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    std::vector<GameObject*> objects;
    for (int i = 0; i < 12; ++i) objects.push_back(world.CreateObject("O" + std::to_string(i)));
    std::vector<Tween> handles;
    int madeInCallbacks = 0;

    // Declared ahead of spawn and given its body after it, because each of the two calls the
    // other.
    std::function<void()> chaos;
    auto spawn = [&](int depth) {
        GameObject* g = objects[size_t(pick(int(objects.size())))];
        // An object that is going away is treated as none: the sequence then has no target, and
        // its move steps and the value tween below are left out.
        if (!Ref<GameObject>(g).Alive() || g->IsDestroying()) g = nullptr;
        // The callbacks keep this index, not a reference, because handles may move its storage as
        // it grows. Nothing in the loop below adds to handles, so the index is the one the
        // push_back after it fills.
        const size_t me = handles.size();  // where this sequence's handle goes
        Tween seq = Tween::Sequence(pick(3) == 0 ? g : nullptr);
        for (int steps = 1 + pick(4); steps > 0; --steps) {
            // From 0 to 0.25 s, so steps of no length turn up among the others.
            const float time = 0.05f * float(pick(6));
            switch (pick(4)) {
                case 0:
                    if (g)
                        seq.Append(Tween::MoveLocalX(g->transform(), float(pick(10)), time)
                                       .SetLoops(1 + pick(3), LoopType::PingPong));
                    break;
                case 1:
                    seq.AppendCallback([&, me] {
                        EXPECT_TRUE(handles[me].IsActive());  // a cancelled sequence calls nothing
                        chaos();
                    });
                    break;
                case 2:
                    seq.AppendInterval(time);
                    break;
                default:
                    if (depth < 2) {
                        // The nested callback looks at the outer sequence's handle: cancelling the
                        // outer one must silence what is nested in it as well.
                        Tween inner =
                            Tween::Sequence().AppendInterval(time).AppendCallback([&, me] {
                                EXPECT_TRUE(handles[me].IsActive());
                                chaos();
                            });
                        seq.Append(inner.SetLoops(1 + pick(2)));
                    }
            }
        }
        handles.push_back(seq);
        if (g) {
            // The setter reads handles[value], which exists only once the push_back is done, so
            // this relies on Value not calling the setter while it makes the tween.
            const size_t value = handles.size();
            handles.push_back(Tween::Value(g, 0, 1, 0.1f * float(pick(5)), [&, value](float) {
                EXPECT_TRUE(handles[value].IsActive());
                if (pick(20) == 0) chaos();
            }));
        }
    };
    // Does one random thing from inside a running callback: cancels by handle, by id, by target
    // or, rarely, everything; replaces an object; or makes more. Draws 5 and 6 both fall to the
    // default, so two calls in seven try to spawn.
    chaos = [&] {
        ++madeInCallbacks;
        switch (pick(7)) {
            case 0:
                handles[size_t(pick(int(handles.size())))].Kill();
                break;
            case 1:
                Tween::KillTarget(*objects[size_t(pick(int(objects.size())))]);
                break;
            case 2: {
                // A reference to the slot, so the fresh object takes the place of the destroyed
                // one and later draws do not pick the old pointer.
                GameObject*& g = objects[size_t(pick(int(objects.size())))];
                Object::Destroy(g);
                g = world.CreateObject("Fresh");
                break;
            }
            case 3:
                if (pick(10) == 0) Tween::KillAll();
                break;
            case 4:
                Tween::Kill(handles[size_t(pick(int(handles.size())))].id());
                break;
            default:
                // The limit keeps callbacks that make more callbacks from growing without end.
                if (handles.size() < 400) spawn(1);
        }
    };
    for (int i = 0; i < 30; ++i) spawn(0);
    for (int frame = 0; frame < 600; ++frame) {
        world.Step(frame % 3 == 0 ? 1 / 20.f : 1 / 60.f);
        // New work at intervals keeps the run from falling idle after a KillAll.
        if (frame % 50 == 0) spawn(0);
        // Every top-level tween made here has its handle kept: the two counts agree.
        const auto live = std::count_if(handles.begin(), handles.end(),
                                        [](const Tween& h) { return h.IsActive(); });
        ASSERT_EQ(Tween::ActiveCount(), int(live)) << frame;
    }
    // With few callbacks run, the checks above would have proved little.
    EXPECT_GT(madeInCallbacks, 100);
    Tween::KillAll();
    EXPECT_EQ(Tween::ActiveCount(), 0);
    for (const Tween& h : handles) EXPECT_FALSE(h.IsActive());
}

}  // namespace
}  // namespace vz::test
