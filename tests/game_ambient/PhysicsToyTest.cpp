// The area limit, the ring collider, and the sugar crystals they make a toy of in the machine.
#include <glm/geometric.hpp>

#include "engine/physics/Physics2D.h"
#include "game/components/Beans.h"
#include "game/components/CircleEdgeCollider.h"
#include "game/flow/MakingScene.h"
#include "tests/game_making/MakingFixture.h"

namespace vz::test {
namespace {

// Each test sets fields or a position, steps the headless world by a frame, and reads back what
// the components made of it. MakeBean keeps its container in a member so that a test can move it
// later, and HeldAt is the probe that puts a bean somewhere and returns where the frame left it.
// RingTest builds on the same fixture with a ring beside an edge collider, and the last test loads
// the making scene and watches the crystals over many frames.
class PhysicsToyTest : public MakingFixture {
  protected:
    // A bean in world units around a container at `centre`, started.
    Beans* MakeBean(Beans::RectType type, glm::vec3 centre, glm::vec3 at) {
        container = world->CreateObject("Container");
        container->transform().SetPosition(centre);
        GameObject* g = world->CreateObject("Bean");
        g->transform().SetPosition(at);
        auto* bean = g->AddComponent<Beans>();
        bean->container = &container->transform();
        bean->rectType = type;
        // Half extents: around a centre at 0, x is held to -2..2 and y to -1..1.
        bean->rectSize = {2, 1, 0};
        bean->maxDistance = 1;
        // The first frame starts the bean, which takes its bounds and start depth then, so the
        // fields above must be set before it.
        Frame();
        return bean;
    }
    // Puts the bean at `p` and lets one frame hold it.
    glm::vec3 HeldAt(Beans* bean, glm::vec3 p) {
        bean->transform().SetPosition(p);
        Frame();
        return bean->transform().position();
    }

    GameObject* container = nullptr;
};

void ExpectNear(glm::vec3 got, glm::vec3 want) {
    // One distance covers all three axes, so a wrong depth fails as well.
    EXPECT_LT(glm::distance(got, want), 1e-4f) << got.x << ", " << got.y << ", " << got.z;
}

TEST_F(PhysicsToyTest, ARectangleHoldsEachAxisWithinItsBounds) {
    Beans* bean = MakeBean(Beans::RectType::Rectangle, {0, 0, 0}, {0, 0, 0});
    const std::vector<std::pair<glm::vec3, glm::vec3>> cases = {
        {{5, 0.5f, 0}, {2, 0.5f, 0}},
        {{-3, -4, 0}, {-2, -1, 0}},
        {{1, -0.5f, 3}, {1, -0.5f, 3}},  // inside, and z is left alone
    };
    for (const auto& [put, held] : cases) ExpectNear(HeldAt(bean, put), held);
}

TEST_F(PhysicsToyTest, ACircleBringsAStrayBackToItsEdgeAtItsStartDepth) {
    Beans* bean = MakeBean(Beans::RectType::Sphere, {0, 0, 0}, {0, 0, 0.5f});
    ExpectNear(HeldAt(bean, {0.5f, 0.5f, 0}), {0.5f, 0.5f, 0});  // inside: left alone
    // 5 away from the centre: the direction (0.6, 0.8) times maxDistance 1, with z set to the
    // start depth 0.5. The bean above, inside the limit, kept its own z of 0.
    ExpectNear(HeldAt(bean, {3, 4, 0}), {0.6f, 0.8f, 0.5f});
    // The distance counts depth too: 1.22 away, so pulled in along x and y alone.
    ExpectNear(HeldAt(bean, {0.5f, 0.5f, 1}), {0.40825f, 0.40825f, 0.5f});
}

TEST_F(PhysicsToyTest, EnableLimitMovesACircleToTheContainerButNotARectangle) {
    for (const auto type : {Beans::RectType::Rectangle, Beans::RectType::Sphere}) {
        SCOPED_TRACE(int(type));
        // A fresh world for each type, so the container moved in the previous round has no say.
        NewWorld();
        Beans* bean = MakeBean(type, {0, 0, 0}, {0, 0, 0});
        bean->DisableLimit();
        ExpectNear(HeldAt(bean, {9, 0, 0}), {9, 0, 0});  // idle: nothing held
        // Moved while the limit is off, so only what is taken up on enabling can tell the two
        // types apart.
        container->transform().SetPosition({10, 0, 0});
        bean->EnableLimit();
        const glm::vec3 held = HeldAt(bean, {9, 0, 0});
        if (type == Beans::RectType::Rectangle)
            ExpectNear(held, {2, 0, 0});  // the bounds taken on start
        else
            ExpectNear(held, {9, 0, 0});  // within 1 of the container's new place
    }
}

class RingTest : public PhysicsToyTest {
  protected:
    // Runs no frame, so a test can still set the ring's fields before its first build.
    void SetUp() override {
        PhysicsToyTest::SetUp();
        GameObject* g = world->CreateObject("Ring");
        edge = g->AddComponent<EdgeCollider2D>();
        ring = g->AddComponent<CircleEdgeCollider>();
    }
    EdgeCollider2D* edge = nullptr;
    CircleEdgeCollider* ring = nullptr;
};

TEST_F(RingTest, FourPointsMakeAClosedClockwiseSquareFromTheTop) {
    ring->NumPoints = 4;
    ring->Radius = 2;
    Frame();
    // Quarter turns from (0, Radius), with the first point repeated to close the ring: NumPoints +
    // 1 in all.
    const std::vector<glm::vec2> want = {{0, 2}, {2, 0}, {0, -2}, {-2, 0}, {0, 2}};
    // Fatal, because the loop below indexes as many points as are wanted.
    ASSERT_EQ(edge->pointCount(), 5);
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_LT(glm::distance(edge->GetPoints()[i], want[i]), 1e-5f) << i;
}

TEST_F(RingTest, TheRingIsRebuiltOnlyWhenItsRadiusOrPointCountChanges) {
    ring->Radius = 1;
    Frame();
    EXPECT_EQ(ring->buildCount(), 1);
    // The default 32 points and the closing one.
    EXPECT_EQ(edge->pointCount(), 33);
    Run(0.5);
    EXPECT_EQ(ring->buildCount(), 1);

    ring->Radius = 3;
    Frame();
    EXPECT_EQ(ring->buildCount(), 2);
    EXPECT_FLOAT_EQ(edge->GetPoints()[0].y, 3);

    ring->NumPoints = 8;
    Frame();
    EXPECT_EQ(ring->buildCount(), 3);
    EXPECT_EQ(edge->pointCount(), 9);

    edge->SetPoints({{0, 0}, {1, 1}});  // changed behind its back: put right
    // Neither Radius nor NumPoints changed here, so the ring has to notice the collider's own
    // points.
    Frame();
    EXPECT_EQ(edge->pointCount(), 9);
}

TEST_F(RingTest, NoPointsMakeNoRingAndTheColliderIsLeftAlone) {
    // Builds the default ring first, so there are 33 points to keep when the count drops to 0.
    Frame();
    ring->NumPoints = 0;
    Run(0.5);
    EXPECT_EQ(edge->pointCount(), 33);
    int warnings = 0;
    for (const LogLine& line : Log::Lines())
        warnings += line.text.find("0 points make no ring") != std::string::npos;
    EXPECT_EQ(warnings, 1);  // said once, not every frame
}

TEST_F(PhysicsToyTest, CrystalsTumbleInThePanOnlyWhileTheMachineRuns) {
    LoadMaking();
    auto* making = Get<MakingScene>("SceneManager");
    ASSERT_NE(making, nullptr);
    EXPECT_EQ(Find("Pan Toy"), nullptr);
    EXPECT_EQ(Find("Machine Smoke"), nullptr);

    making->OnMachine();
    Frame();
    ASSERT_NE(Find("Pan Toy"), nullptr);
    ASSERT_NE(Find("Machine Smoke"), nullptr);
    const glm::vec3 centre = Find("Ring")->transform().position();
    const float limit = Get<Beans>("Crystal 1")->maxDistance + 0.05f;
    std::vector<glm::vec3> start;
    for (int i = 1; i <= 5; ++i)
        start.push_back(Find("Crystal " + std::to_string(i))->transform().position());
    // Maxima over all five crystals and every frame: one stray in a single frame breaks the limit,
    // while one lively crystal is enough to show movement.
    float farthest = 0, moved = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Frame();
        for (int i = 1; i <= 5; ++i) {
            const glm::vec3 p = Find("Crystal " + std::to_string(i))->transform().position();
            // Measured in x and y alone, so a crystal's depth in the pan does not count against
            // the limit.
            farthest = std::max(farthest, glm::distance(glm::vec2(p), glm::vec2(centre)));
            moved = std::max(moved, glm::distance(p, start[size_t(i - 1)]));
        }
    }
    EXPECT_LE(farthest, limit);
    EXPECT_GT(moved, 0.1f);  // they hop about

    making->OffMachine();
    Frame();
    EXPECT_EQ(Find("Pan Toy"), nullptr);
    EXPECT_EQ(Find("Machine Smoke"), nullptr);
}

}  // namespace
}  // namespace vz::test
