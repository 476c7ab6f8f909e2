// Eases against their formulas, and the names scene files use for them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/tween/Ease.h"

namespace vz {
namespace {

// Compares the engine's eases with formulas written out here, and checks how ease names are read.
// The first test walks a table of eases and formulas, comparing them at 0, 0.3, 0.5 and 1, then
// pins a few results as plain numbers. The second feeds ParseEase names in several spellings, and
// one it must refuse.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kS = 1.70158f;  // the usual overshoot of the back eases

// Four parabolas of the same steepness, meeting at t = 4/11, 8/11 and 10/11; the constant added is
// the height of each one's lowest point. At t = 0.5 the second applies: 7.5625 * (0.5 - 0.54545)^2
// + 0.75 = 0.765625.
float Bounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * (t - 1.5f / d) * (t - 1.5f / d) + 0.75f;
    if (t < 2.5f / d) return n * (t - 2.25f / d) * (t - 2.25f / d) + 0.9375f;
    return n * (t - 2.625f / d) * (t - 2.625f / d) + 0.984375f;
}

TEST(EaseTest, EachEaseMatchesItsFormulaAtTheEndsAndTheMiddle) {
    struct Case {
        Ease ease;
        float (*formula)(float);
    };
    // The formulas as the usual ease tables write them, independent of the engine's code.
    const Case cases[] = {
        {Ease::Linear, [](float t) { return t; }},
        {Ease::InSine, [](float t) { return 1 - std::cos(t * kPi / 2); }},
        {Ease::OutSine, [](float t) { return std::sin(t * kPi / 2); }},
        {Ease::InOutSine, [](float t) { return -(std::cos(kPi * t) - 1) / 2; }},
        {Ease::OutExpo, [](float t) { return t == 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t); }},
        {Ease::OutBounce, Bounce},
        {Ease::InBack, [](float t) { return (kS + 1) * t * t * t - kS * t * t; }},
        {Ease::OutBack,
         [](float t) { return 1 + (kS + 1) * std::pow(t - 1, 3.0f) + kS * std::pow(t - 1, 2.0f); }},
    };
    ASSERT_EQ(std::size(cases), size_t(kEaseCount));
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        // The ends are compared exactly, with plain 0 and 1 rather than the formulas, which may be
        // off by a rounding error there.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.formula(0.5f), 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 0.3f), c.formula(0.3f), 1e-6f);
    }
    // The values worth knowing by heart: the back eases overshoot by about 9 % at the middle.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f), 1.0876975f, 1e-6f);
    // 2.70158 / 8 - 1.70158 / 4 = 0.3376975 - 0.425395, below zero because the ease first pulls
    // back.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f), -0.0876975f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::OutBounce, 0.5f), 0.765625f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::OutExpo, 0.5f), 0.96875f, 1e-6f);
}

TEST(EaseTest, NamesReadInTheSpellingsContentUses) {
    const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::Linear},     {"outBack", Ease::OutBack},
        {"easeInSine", Ease::InSine}, {"out-bounce", Ease::OutBounce},
        {"OUT_EXPO", Ease::OutExpo},  {"inOutSine", Ease::InOutSine},
    };
    for (const auto& [name, ease] : names) {
        Ease read = Ease::Linear;
        EXPECT_TRUE(ParseEase(name, read)) << name;
        EXPECT_EQ(read, ease) << name;
    }
    // Starts from something other than Linear, so that a failed parse which reset the value to
    // Linear would show.
    Ease untouched = Ease::OutSine;
    EXPECT_FALSE(ParseEase("wobbly", untouched));
    EXPECT_EQ(untouched, Ease::OutSine);
}

}  // namespace
}  // namespace vz
