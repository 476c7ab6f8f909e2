// An edge ring keeps a dynamic body inside it, whichever way its points run.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "tests/physics/Support.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

// A closed ring of `n` segments (n + 1 points, the last equal to the first), in canvas units.
std::vector<glm::vec2> Ring(float radius, int n, bool clockwise) {
    std::vector<glm::vec2> points;
    for (int i = 0; i <= n; ++i) {
        const float a = 6.2831855f / float(n) * float(i) * (clockwise ? 1.0f : -1.0f);
        points.push_back({radius * std::sin(a), radius * std::cos(a)});
    }
    return points;
}

TEST(EdgeRingTest, ARingOf32PointsHoldsADynamicCircleInside) {
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        QuietLog quiet;
        World world{FixtureOptions()};
        RectTransform& canvas = MakeCanvas(world);
        // A ring of radius 2 world units and a ball of radius 0.25, thrown hard from the middle.
        GameObject* ring = MakePicture(world, canvas, "Ring", {0, 0});
        auto* edge = ring->AddComponent<EdgeCollider2D>();
        ASSERT_TRUE(edge->SetPoints(Ring(200, 32, clockwise)));
        EXPECT_EQ(edge->pointCount(), 33);
        EXPECT_EQ(edge->GetPoints().front(), glm::vec2(0, 200));
        GameObject* ball = MakePicture(world, canvas, "Ball", {0, 0}, {50, 50});
        ball->AddComponent<CircleCollider2D>()->radius = 25;
        Physics2D::AddBody(*ball)->SetVelocity({9, 6});

        float farthest = 0;
        for (int frame = 0; frame < 180; ++frame) {
            world.Step(1 / 60.f);
            farthest = std::max(farthest, glm::length(glm::vec2(ball->transform().position())));
        }
        EXPECT_GT(farthest,
                  1.6f);  // it reached the ring (in world units: gravity and speed act there)
        EXPECT_LT(farthest, 2.0f - 0.2f);  // and never went through it
        EXPECT_EQ(Physics2D::StepCount(world), 180);
    }
}

}  // namespace
}  // namespace vz::test
