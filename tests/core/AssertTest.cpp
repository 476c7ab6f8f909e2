// VZ_ASSERT: a debug build stops at a broken invariant and names the place; a release build
// never evaluates the condition.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace vz::test {
namespace {

TEST(AssertTest, StopsDebugBuildsAndCostsReleaseBuildsNothing) {
    int evaluated = 0;
#ifdef NDEBUG
    VZ_ASSERT(++evaluated < 0, "not evaluated");
    EXPECT_EQ(evaluated, 0);
#else
    VZ_ASSERT(++evaluated > 0, "holds");
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(VZ_ASSERT(evaluated == 0, "the slot is not its own"),
                 R"(AssertTest\.cpp:[0-9]+: broken invariant \(evaluated == 0\): the slot is not)");
#endif
}

}  // namespace
}  // namespace vz::test
