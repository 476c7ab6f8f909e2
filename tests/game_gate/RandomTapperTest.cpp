// A child tapping anywhere on the menu for hours, at a child's pace, must not get out of the
// game through the parental gate more than once in a thousand gates.
#include <gtest/gtest.h>

#include "tests/support/GameTest.h"
#include "tests/support/RandomTapper.h"

namespace vz::test {
namespace {

class RandomTapperTest : public GameTest {};

TEST_F(RandomTapperTest, TappingAtRandomOpensFewerThanOneLinkInAThousandGates) {
    world.reset();  // the tapper makes its own
    const TapperFigures figures = RunRandomTapper(28, 20);
    RecordProperty("links", int(figures.links));
    RecordProperty("gates", int(figures.gatesAsked));
    std::printf(
        "random tapper: %ld taps, %ld gates asked, %ld shut, %ld misses, %ld links, "
        "%.2f links per 1000 gates, %.3f links per hour\n",
        figures.taps, figures.gatesAsked, figures.gatesLocked, figures.misses, figures.links,
        figures.LinksPerThousandGates(), figures.LinksPerHour());
    // The tapper must have met the gate often, or the figure says nothing.
    EXPECT_GT(figures.gatesAsked, 100);
    EXPECT_GT(figures.misses, figures.gatesAsked / 2);
    EXPECT_LT(figures.LinksPerThousandGates(), 1.0);
    // The pauses after its misses hold it to a few gates an hour: it cannot grind on.
    EXPECT_LT(figures.GatesPerHour(), 30);
}

}  // namespace
}  // namespace vz::test
