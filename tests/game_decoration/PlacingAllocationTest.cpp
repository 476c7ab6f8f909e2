// Frames of the decoration scene while a child works on a placed piece allocate nothing, drawn
// by the game's own renderer: the piece dragged over the candy and turned and zoomed from the
// tool bar, on a visit after one that showed it (placing a piece makes its object, and is not
// counted). Counted on the frame's thread, not the picture workers'.
#include "bench/support/Allocations.h"
#include "tests/game_decoration/DecorationFixture.h"
#include "tests/support/RealFrames.h"

namespace vz::test {
namespace {

class PlacingAllocationTest : public DecorationFixture {};

TEST_F(PlacingAllocationTest, DraggingTurningAndZoomingAPlacedPieceAllocateNothing) {
    RealFrames frames(world, screen);
    ASSERT_TRUE(frames.Open(kWidth, kHeight));
    for (const bool counted : {false, true}) {
        frames.PrepareAsAPause("Decoration Scene");  // the loading scene ahead of it
        LoadDecoration();
        Run(0.5);
        GameObject* piece = Apply(Category("Stickers"), 2);
        ASSERT_NE(piece, nullptr);
        Run(1);  // it has popped in and the tool bar has come
        const glm::vec2 from(world->camera().WorldToScreenPoint(piece->transform().position()));
        const auto before = ThisThreadAllocationCount();
        Drag(from, from + glm::vec2(60, -40), 40, false);
        Drag(from + glm::vec2(60, -40), from + glm::vec2(-30, 20), 40, true);
        Run(0.5);
        const glm::vec2 at(world->camera().WorldToScreenPoint(piece->transform().position()));
        Press(at);  // a tap on the piece brings its tool bar back
        Release(at);
        Run(0.5);
        for (const char* tool : {"Zoom In", "Rotate Left", "Zoom Out", "Rotate Left"}) {
            Tap(tool);
            Run(0.3);
        }
        const auto allocations = ThisThreadAllocationCount() - before;
        EXPECT_NE(piece->transform().localEulerAngles(), glm::vec3(0));  // the tools worked
        if (counted) EXPECT_EQ(allocations, 0u);
    }
}

}  // namespace
}  // namespace vz::test
