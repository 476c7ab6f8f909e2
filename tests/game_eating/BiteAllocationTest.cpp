// A frame of the eating scene after bites allocates nothing, drawn by the game's own renderer:
// every frame draws every bite taken so far, so what one costs must not grow with them.
// Counted on the frame's thread, not the picture workers'.
#include "bench/support/Allocations.h"
#include "tests/game_eating/EatingFixture.h"
#include "tests/support/RealFrames.h"

namespace vz::test {
namespace {

class BiteAllocationTest : public EatingFixture {};

TEST_F(BiteAllocationTest, FramesAfterTenBitesAllocateNothing) {
    RealFrames frames(world, screen);
    ASSERT_TRUE(frames.Open(kWidth, kHeight));
    // As the game shows it: a first visit, a pause that prepares what it showed, and again.
    LoadEating();
    Run(1);
    frames.PrepareAsAPause("Eating Scene");
    // The candy carried over went with the scene, unless it is still held for the next.
    if (GameObject* left = Find(ObjectName::kFinalCottonCandy)) world->DestroyImmediate(*left);
    LoadEating();
    Run(1);
    // Ten bites round the body, each followed by a few frames, as a child takes them.
    const glm::vec2 centre = BodyCentre();
    for (int i = 0; i < 10; ++i) {
        const float a = float(i) * 0.63f;
        TapAt(centre + 70.0f * glm::vec2(std::cos(a), std::sin(a)) * float(i % 3) / 2.0f);
        Run(0.2);
    }
    ASSERT_EQ(Marks().size(), 10u);
    ASSERT_FALSE(eating->isEaten());
    Run(1);  // the last bite's sound and wobble have settled
    const auto before = ThisThreadAllocationCount();
    Run(2);
    EXPECT_EQ(ThisThreadAllocationCount() - before, 0u);
}

}  // namespace
}  // namespace vz::test
