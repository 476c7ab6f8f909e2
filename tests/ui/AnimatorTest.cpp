// The animator: poses along a clip, holding the last pose when disabled or finished, restarting
// when enabled, looping; and clip files with mistakes.
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "tests/ui/UiTest.h"

namespace vz::test {
namespace {

// Plays an animation clip on a small object tree and compares the visible pose with expected
// numbers at chosen game times. SetUp builds a logo with a shadow picture and eyes below it, loads
// the clip and starts it, so a fixture test begins with the clip already playing and moves it on
// with RunFor. ExpectPose reads the results back from the logo's transform, the shadow's alpha and
// the eyes' active flag. A separate test without the fixture parses a faulty clip document and
// checks both the error texts and the curves that survive.
class AnimatorTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        logo = Add("Logo", {0, 0}, {100, 100});
        shadow = AddImage("Shadow", {0, 0}, {100, 20}, logo);
        eyes = Add("Eyes", {0, 0}, {50, 20}, logo);
        animator = logo->AddComponent<Animator>();
        animator->clip = world->resources().Load<AnimationClip>("Animations/Bounce");
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can
        // dereference the clip without checking it again.
        ASSERT_NE(animator->clip, nullptr);
        animator->Play();
    }
    struct Pose {
        float y, rotation, scale, shadowAlpha;
        bool eyes;
    };
    void ExpectPose(const Pose& p) {
        const Transform& t = logo->transform();
        // The expected y climbs 100 a second, so 0.2 forgives about 2 ms of clip time. One frame
        // of 1/60 s too many would be off by about 1.7 and fail.
        EXPECT_NEAR(t.localPosition().y, p.y, 0.2f);
        EXPECT_NEAR(t.localEulerAngles().z, p.rotation, 0.2f);
        EXPECT_NEAR(t.localScale().x, p.scale, 0.01f);
        EXPECT_NEAR(t.localScale().y, p.scale, 0.01f);
        EXPECT_NEAR(shadow->alpha(), p.shadowAlpha, 0.01f);
        EXPECT_EQ(eyes->activeSelf(), p.eyes);
    }
    GameObject* logo = nullptr;
    Image* shadow = nullptr;
    GameObject* eyes = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PosesFollowTheClipAndTheLastOneHolds) {
    struct Case {
        double until;
        Pose pose;
    };
    const Case cases[] = {
        {0.25, {25, 45, 1.25f, 0.75f, false}}, {0.5, {50, 90, 1.5f, 0.5f, true}},
        {0.75, {75, 45, 1.75f, 0.25f, true}},  {1.0, {100, 0, 2, 0, true}},
        {1.5, {100, 0, 2, 0, true}},  // the clip has ended: it holds its last pose
    };
    double now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.until);
        // The table holds times since the start while RunFor takes a length, so the third row runs
        // 0.75 - 0.5 = 0.25 s. Rows must stay in ascending order.
        RunFor(*world, c.until - now);
        now = c.until;
        ExpectPose(c.pose);
    }
    EXPECT_FALSE(animator->isPlaying());
}

TEST_F(AnimatorTest, DisablingHoldsThePoseEnablingStartsAgainAndLoopsWrap) {
    RunFor(*world, 0.5);
    animator->SetEnabled(false);
    RunFor(*world, 0.5);
    // Had the clip run on while disabled, it would stand at its end by now, with y at 100 instead
    // of 50.
    ExpectPose({50, 90, 1.5f, 0.5f, true});
    animator->SetEnabled(true);
    RunFor(*world, 0.25);
    // Resuming from 0.5 s would give y 75 here; 25 shows that the clip began again from 0.
    ExpectPose({25, 45, 1.25f, 0.75f, false});

    // Looping is set on a copy, so the clip that SetUp loaded keeps its own flag.
    auto looping = std::make_shared<AnimationClip>(*animator->clip);
    looping->loop = true;
    animator->Play(looping);
    // The clip lasts 1 s, so 1.25 s wraps to 0.25 s and gives the first pose of the table above.
    RunFor(*world, 1.25);
    ExpectPose({25, 45, 1.25f, 0.75f, false});
    EXPECT_TRUE(animator->isPlaying());
}

TEST(AnimationClipTest, MistakesInAClipNameTheFileAndThePlaceAndTheRestLoads) {
    const auto doc = nlohmann::json::parse(R"({
        "length": 2, "speed": 3,
        "curves": [
            {"property": "localPosition.x", "keys": [[0, 0], [2, 10]]},
            {"property": "wobble", "keys": [[0, 0]]},
            {"property": "alpha", "keys": [[0, 1, 2]]},
            {"property": "rotation.z", "interpolation": "bouncy", "keys": [[0, 0], [1, 90]]},
            {"property": "localScale.x", "interpolation": "constant", "keys": [[0, 1], [1, 2]]}
        ]})");
    std::vector<std::string> errors;
    auto clip = AnimationClip::Parse(doc, "Animations/Bad.json", errors);
    ASSERT_NE(clip, nullptr);
    const std::vector<std::string> expected = {
        "Animations/Bad.json: speed: unknown key \"speed\"",
        "Animations/Bad.json: curves[1].property: unknown property \"wobble\"",
        "Animations/Bad.json: curves[2].keys[0]: a key is [time, value] or [time, value, "
        "inTangent, outTangent]",
        "Animations/Bad.json: curves[3].interpolation: \"bouncy\" is not linear, smooth or "
        "constant",
    };
    EXPECT_EQ(errors, expected);
    // The errors count curves as the document does, but the clip closes the gaps: curves 1 and 2
    // are dropped, so clip->curves[1] is the document's curves[3] and clip->curves[2] its
    // curves[4].
    ASSERT_EQ(clip->curves.size(), 3u);
    EXPECT_FLOAT_EQ(clip->curves[0].Evaluate(0.5f), 2.5f);  // straight between keys
    EXPECT_FLOAT_EQ(clip->curves[1].Evaluate(0.5f),
                    45);  // an unknown interpolation falls back to linear
    EXPECT_FLOAT_EQ(clip->curves[2].Evaluate(0.99f), 1);  // steps
    EXPECT_FLOAT_EQ(clip->curves[2].Evaluate(1), 2);
}

}  // namespace
}  // namespace vz::test
