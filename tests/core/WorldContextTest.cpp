// The world's context: one object per type and world, made on first use, kept across scene
// loads, destroyed with the world after its objects, newest first.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

using Strings = std::vector<std::string>;

struct Plain {
    int value = 7;
};

// Made from its world; the first kind makes the second while it is made.
template <int N>
struct Part {
    explicit Part(World& w) : world(&w) {
        if constexpr (N == 1) w.context().Get<Part<2>>();
    }
    ~Part() { Journal().push_back("~part " + std::to_string(N)); }
    World* world;
};

// Says, as its object goes with the world, whether the world's state is still there.
class ContextUser : public Component {
    VZ_COMPONENT(ContextUser)
  public:
    void OnDestroy() override {
        Journal().push_back(world().context().Find<Part<0>>() ? "user: state there" : "user: none");
    }
};
VZ_REGISTER(ContextUser, Component) {}

TEST(WorldContextTest, OnePerTypeAndWorldMadeOnFirstUseKeptAcrossSceneLoads) {
    QuietLog quiet;
    World a{FixtureOptions()};
    World b{FixtureOptions()};
    EXPECT_EQ(a.context().Find<Plain>(), nullptr);
    Plain& plain = a.context().Get<Plain>();
    EXPECT_EQ(plain.value, 7);
    plain.value = 3;
    EXPECT_EQ(&a.context().Get<Plain>(), &plain);
    EXPECT_EQ(a.context().Find<Plain>(), &plain);
    EXPECT_EQ(&a.context().Emplace<Plain>(9), &plain);  // one already there is kept
    EXPECT_EQ(plain.value, 3);
    EXPECT_EQ(b.context().Find<Plain>(), nullptr);
    EXPECT_EQ(b.context().Emplace<Plain>(9).value, 9);
    EXPECT_EQ(a.context().Get<Part<0>>().world, &a);
    EXPECT_EQ(b.context().Get<Part<0>>().world, &b);

    ASSERT_TRUE(a.LoadSceneNow("First"));
    ASSERT_TRUE(a.LoadSceneNow("Second"));
    EXPECT_EQ(a.context().Find<Plain>(), &plain);
    EXPECT_EQ(plain.value, 3);
}

TEST(WorldContextTest, GoesWithTheWorldAfterItsObjectsNewestFirst) {
    QuietLog quiet;
    Journal().clear();
    {
        World world{FixtureOptions()};
        world.CreateObject("User")->AddComponent<ContextUser>();
        world.context().Get<Part<0>>();
        world.context().Get<Part<1>>();  // makes Part<2> first
        world.context().Get<Part<3>>();
        EXPECT_TRUE(Journal().empty());
    }
    EXPECT_EQ(Journal(),
              (Strings{"user: state there", "~part 3", "~part 1", "~part 2", "~part 0"}));
}

}  // namespace
}  // namespace vz::test
