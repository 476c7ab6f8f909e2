// The tutorial hand: the three hints, their cycle lengths, and StopHelp in every phase.
#include "game/components/Help.h"
#include "tests/game_making/MakingFixture.h"

namespace vz::test {
namespace {

// The fixture puts a Help object on a canvas with the hand as its child. Tests start a hint, step
// frames and read two things: whether the hand is active, and where the Help object stands and how
// large it is, since the hint moves and scales that object and not the hand alone.
class HelpTest : public MakingFixture {
  protected:
    void SetUp() override {
        MakingFixture::SetUp();
        Build();
    }
    // Kept apart from SetUp so that a test can call NewWorld and then this again. Both steps are
    // needed: it points hand and help at the new world's objects, and the old pointers must not be
    // used afterwards.
    void Build() {
        GameObject* canvas = MakeCanvas();
        GameObject* object = AddRect("Help", canvas, {0, 0}, {0, 0});
        hand = AddRect("Hand", object, {0, 0}, {180, 200});
        help = object->AddComponent<Help>();
    }
    // The moments (seconds from now) at which the hand comes into view, over `seconds`.
    std::vector<double> Appearances(double seconds) {
        // Records changes from hidden to shown, sampled after each frame, so a time can be up to a
        // frame late. A hand already in view at the start counts once it has hidden and come back.
        std::vector<double> out;
        const double start = Now();
        bool shown = hand->activeSelf();
        // The small margin keeps rounding in the summed frame times from adding one more frame.
        while (Now() - start < seconds - 1e-9) {
            Frame();
            if (hand->activeSelf() && !shown) out.push_back(Now() - start);
            shown = hand->activeSelf();
        }
        return out;
    }
    GameObject* hand = nullptr;
    Help* help = nullptr;
};

TEST_F(HelpTest, TheHandIsHiddenUntilAHintRuns) {
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(help->isShowingHelp);
    EXPECT_TRUE(Appearances(3).empty());
}

TEST_F(HelpTest, AMoveCycleLastsTwoPointSixSecondsPlusTwiceTheTravel) {
    struct Case {
        glm::vec3 from, to;
        double cycle;
    };
    // Travel takes a second per 5 units: 10 units is 2 s, so 2.6 + 2 * 2 = 6.6, and the 3-4-5 case
    // is 1 s, so 4.6. Equal ends leave the bare 2.6.
    for (const Case c : {Case{{1, 1, 0}, {1, 1, 0}, 2.6}, Case{{-5, 0, 0}, {5, 0, 0}, 6.6},
                         Case{{0, 0, 0}, {3, 4, 0}, 4.6}}) {
        SCOPED_TRACE(c.cycle);
        NewWorld();
        Build();
        help->ShowHelp(c.from, c.to, 0.5f, false);
        EXPECT_TRUE(help->isShowingHelp);
        // Long enough for three sightings, which give two gaps to measure. With a 2.6 s cycle they
        // fall at 0.5, 3.1 and 5.7 and the window closes at 5.8.
        const auto shown = Appearances(0.5 + 2 * c.cycle + 0.1);
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_NEAR(shown[0], 0.5, 1.0 / 60 + 1e-6);
        EXPECT_NEAR(shown[1] - shown[0], c.cycle, 1.0 / 60 + 1e-6);
        EXPECT_NEAR(shown[2] - shown[1], c.cycle, 1.0 / 60 + 1e-6);
    }
}

TEST_F(HelpTest, TheMovePressesTravelsPressesAndHides) {
    help->ShowHelp({-5, 0, 0}, {5, 0, 0}, 0, false);  // 10 world units: 2 s of travel
    Transform& t = help->transform();
    Run(0.1);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_NEAR(t.position().x, -5, 1e-4);
    EXPECT_GT(t.localScale().x, 1);  // pressing: from 1.2 down to 1
    Run(0.3);                        // 0.4: the press is done, the travel starts
    EXPECT_NEAR(t.localScale().x, 1, 1e-4);
    // The travel runs from 0.4 to 2.4, so 1.4 is its middle. One frame covers about 0.08 units,
    // which the 0.1 tolerance allows for.
    Run(1.0);  // half-way
    EXPECT_NEAR(t.position().x, 0, 0.1);
    Run(1.3);  // 2.7: arrived and pressed
    EXPECT_NEAR(t.position().x, 5, 1e-4);
    EXPECT_NEAR(t.localScale().x, 0.8, 1e-4);
    EXPECT_TRUE(hand->activeSelf());
    Run(0.45);  // 3.15: hidden 0.4 s after the press
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(HelpTest, TheTwoPointFormEndsAtTheTargetsOwnDepth) {
    GameObject* from = world->CreateObject("From");
    GameObject* to = world->CreateObject("To");
    from->transform().SetPosition({1, 2, 3});
    to->transform().SetPosition({4, 5, 6});
    // The offsets are added to the positions, but the end keeps the target's z: 6, not 6 + 9 = 15.
    help->ShowHelp(from->transform(), to->transform(), {0.5f, 0.5f, 0.5f}, {1, 1, 9});
    EXPECT_EQ(help->helpStartPos, glm::vec3(1.5f, 2.5f, 3.5f));
    EXPECT_EQ(help->helpEndPos, glm::vec3(5, 6, 6));
    EXPECT_FALSE(help->isLocal);
}

TEST_F(HelpTest, BlinksTwiceEveryThreeSecondsAndTwoLoopsRunSideBySide) {
    help->ShowBlinkHelp(0);
    // The window closes before 3.5, when the second blink of the next cycle would make a fourth
    // sighting.
    EXPECT_EQ(Appearances(3.4).size(), 3u);  // 0.1 and 0.5, then 3.1
    NewWorld();
    Build();
    help->ShowBlinkHelp(0);
    help->ShowBlinkHelp(1);  // a second loop, a second later
    // The second loop's next blink, at 4.1, falls just outside these 4 s.
    const auto shown = Appearances(4);
    const std::vector<double> expected{0.1, 0.5, 1.1, 1.5, 3.1, 3.5};
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(shown[i], expected[i], 1.0 / 60 + 1e-6) << i;
    help->StopHelp();  // one stop ends both
    EXPECT_TRUE(Appearances(7).empty());
}

TEST_F(HelpTest, TheSwingGoesThereAndBackTwiceThenRestsTwoSeconds) {
    help->transform().SetLocalPosition({57, -6, 0});
    help->ShowBackNForthHelp({-180, -6, 0}, 0.5f, 1.2f);
    Run(0.5 + 1.2);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_NEAR(help->transform().localPosition().x, -180, 1e-3);
    Run(1.2);
    EXPECT_NEAR(help->transform().localPosition().x, 57, 1e-3);
    // Legs three and four end at 0.5 + 4 * 1.2 = 5.3. This stops at 5.65, just before the hand
    // hides at 5.7.
    Run(2.4 + 0.35);
    EXPECT_TRUE(hand->activeSelf());
    Run(0.1);  // 0.4 s after the fourth leg
    EXPECT_FALSE(hand->activeSelf());
    const auto shown = Appearances(5);
    ASSERT_FALSE(shown.empty());
    // Hidden at 5.7 plus 2 s of rest gives 7.7, and the watch began at 5.75, which leaves 1.95.
    EXPECT_NEAR(shown[0], 2 - 0.05, 1.0 / 60 + 1e-6);
}

TEST_F(HelpTest, StopHelpEndsEveryHintInEveryPhase) {
    struct Case {
        const char* phase;
        int hint;       // 0 move, 1 blink, 2 swing
        double stopAt;  // seconds after the show
    };
    const Case cases[] = {
        {"move, before its delay", 0, 0.3}, {"move, travelling", 0, 1.5},
        {"move, after hiding", 0, 3.5},     {"blink, flashing", 1, 0.6},
        {"blink, between cycles", 1, 2.0},  {"swing, before its delay", 2, 0.2},
        {"swing, swinging", 2, 2.0},        {"swing, in its pause", 2, 0.5 + 4.8 + 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        NewWorld();
        Build();
        help->transform().SetLocalPosition({57, -6, 0});
        if (c.hint == 0) help->ShowHelp({-5, 0, 0}, {5, 0, 0}, 0.5f, false);
        if (c.hint == 1) help->ShowBlinkHelp(0.5f);
        if (c.hint == 2) help->ShowBackNForthHelp({-180, -6, 0}, 0.5f, 1.2f);
        Run(c.stopAt);
        const glm::vec3 stoppedAt = help->transform().position();
        help->StopHelp();
        EXPECT_FALSE(hand->activeSelf());
        EXPECT_FALSE(help->isShowingHelp);
        EXPECT_EQ(help->transform().localScale(), glm::vec3(1));
        // 12 s outlasts a full cycle of each hint, the longest being the swing's 7.2 s, so a loop
        // that survived the stop would show the hand again.
        EXPECT_TRUE(Appearances(12).empty());
        EXPECT_EQ(help->transform().position(), stoppedAt);  // left where it stopped
    }
}

}  // namespace
}  // namespace vz::test
