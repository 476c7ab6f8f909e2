// The transform tween component as a scene file sets it up: started and stopped by name, and
// its bad fields reported.
#include <gtest/gtest.h>

#include "engine/core/SceneFile.h"
#include "engine/tween/TransformTween.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

// Builds an object from scene JSON with a single TransformTween on it and drives it as content
// does, by messages sent by name. Build wraps the component's JSON in an object called "Next",
// parses it, builds it in the fixture's world, turns each load error into a test failure and
// awakens the result. The tests then run the world, compare the scale or anchored position with
// the configured motion, and look in the log for reports of bad fields.
class TransformTweenTest : public ::testing::Test {
  protected:
    GameObject* Build(const std::string& component) {
        nlohmann::json doc;
        std::string error;
        const std::string text =
            R"({"object": {"name": "Next", "rect": true, "components": [)" + component + "]}}";
        EXPECT_TRUE(SceneFile::ParseText(text, "test", doc, error)) << error;
        LoadContext ctx(world, "test");
        GameObject* g = SceneFile::BuildTemplate(doc, nullptr, ctx);
        for (const auto& e : ctx.errors) ADD_FAILURE() << e;
        if (g) world.Awaken(*g);
        return g;
    }
    QuietLog quiet;
    World world{FixtureOptions()};
};

TEST_F(TransformTweenTest, PlaysAsConfiguredWhenCalledByNameAndStopsWhereItIs) {
    GameObject* next = Build(R"({"type": "TransformTween", "property": "scale", "to": [1.2, 1.2, 1],
                                 "duration": 0.5, "ease": "outSine", "loops": -1, "pingPong": true})");
    ASSERT_NE(next, nullptr);
    RunFor(world, 0.5);
    EXPECT_EQ(next->transform().localScale(), glm::vec3(1));  // nothing until it is played
    ASSERT_TRUE(next->SendMessage("Play"));
    RunFor(world, 0.25);
    // 0.25 s is half of one 0.5 s leg, where outSine gives sin(45 degrees), about 0.707, so the
    // scale is near 1.141.
    EXPECT_NEAR(next->transform().localScale().x, 1 + 0.2f * EaseValue(Ease::OutSine, 0.5f), 1e-3f);
    RunFor(world, 0.25);
    EXPECT_NEAR(next->transform().localScale().x, 1.2f, 1e-3f);
    RunFor(world, 0.5);
    EXPECT_NEAR(next->transform().localScale().x, 1.0f, 1e-3f);  // and back: it swings
    RunFor(world, 0.1);
    next->SendMessage("Stop");
    const glm::vec3 stopped = next->transform().localScale();
    RunFor(world, 1);
    EXPECT_EQ(next->transform().localScale(), stopped);
}

TEST_F(TransformTweenTest, AnchoredMovesFromTheirGivenStartAndBadFieldsAreReported) {
    GameObject* a =
        Build(R"({"type": "TransformTween", "property": "anchoredPosition", "from": [0, -200, 0],
                              "to": [0, 0, 0], "useFrom": true, "duration": 1, "delay": 0.5,
                              "ease": "bouncy", "playOnStart": true})");
    world.Step(1 / 60.f);
    // This second covers the 0.5 s delay and half of the 1 s move, so y is about midway between
    // -200 and 0.
    RunFor(world, 1.0);
    EXPECT_NEAR(a->rectTransform()->anchoredPosition().y, -100, 2);  // linear, for want of "bouncy"
    EXPECT_TRUE(
        Log::Contains("TransformTween on \"Next\": unknown ease \"bouncy\"; it plays linear"));

    // Build fails the test on any load error, so the wrong property has to get through loading and
    // be reported in the log instead.
    GameObject* b = Build(R"({"type": "TransformTween", "property": "colour"})");
    b->SendMessage("Play");
    EXPECT_TRUE(Log::Contains("TransformTween on \"Next\": unknown property \"colour\""));
    EXPECT_FALSE(b->GetComponent<TransformTween>()->IsPlaying());
}

}  // namespace
}  // namespace vz::test
