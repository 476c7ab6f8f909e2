// 2D physics costs: a frame of a making-scene-sized canvas (pictures with colliders, a held
// trigger carried across them, balls bouncing in an edge ring) and the heap allocations per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/support/Figures.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace vz {
namespace {

class Counter : public Component {
    VZ_COMPONENT(Counter)
  public:
    int contacts = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++contacts; }
    void OnTriggerStay2D(Collider2D&) override { ++contacts; }
};
VZ_REGISTER(Counter, Component) {}

WorldOptions Bare() {
    WorldOptions o;
    o.loadBuildList = false;
    return o;
}

// The scene: `pictures` canvas pictures with box colliders in rows of 20, one held item (kinematic
// trigger) and `balls` dynamic circles inside a ring of 32 edges.
struct Scene {
    World world{Bare()};
    RectTransform* held = nullptr;
    int frame = 0;

    Scene(int pictures, int balls) {
        GameObject* canvas = world.CreateObject("Canvas", nullptr, true);
        canvas->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        Transform* root = &canvas->transform();
        for (int i = 0; i < pictures; ++i) {
            GameObject* g = world.CreateObject("Picture", root, true);
            g->rectTransform()->SetSizeDelta({90, 90});
            const int row = i / 20;  // twenty to a row
            g->rectTransform()->SetAnchoredPosition(
                {-950.0f + 100.0f * float(i % 20), -500.0f - 100.0f * float(row)});
            g->AddComponent<BoxCollider2D>();
            g->AddComponent<Counter>();
        }
        GameObject* item = world.CreateObject("Held", root, true);
        item->AddComponent<BoxCollider2D>()->isTrigger = true;
        Physics2D::AddBody(*item)->SetBodyType(RigidbodyType2D::Kinematic);
        held = item->rectTransform();

        GameObject* ring = world.CreateObject("Ring", root, true);
        ring->rectTransform()->SetAnchoredPosition({0, 300});
        std::vector<glm::vec2> points;
        for (int i = 0; i <= 32; ++i) {
            const float a = 6.2831855f / 32.0f * float(i);
            points.emplace_back(200 * std::sin(a), 200 * std::cos(a));
        }
        ring->AddComponent<EdgeCollider2D>()->SetPoints(points);
        for (int i = 0; i < balls; ++i) {
            GameObject* ball = world.CreateObject("Ball", &ring->transform(), true);
            const int row = i / 6;  // six to a row
            ball->rectTransform()->SetAnchoredPosition(
                {-100.0f + 40.0f * float(i % 6), -60.0f + 40.0f * float(row)});
            ball->AddComponent<CircleCollider2D>()->radius = 15;
            Physics2D::AddBody(*ball)->SetVelocity({float(i % 3) - 1.0f, 2.0f});
        }
        for (int i = 0; i < 30; ++i) Frame();
    }
    // The held item follows a finger drawing a circle over the pictures.
    void Frame() {
        const float t = float(frame++) / 60.0f;
        held->SetAnchoredPosition({250.0f * std::cos(t), -650.0f + 150.0f * std::sin(t)});
        world.Step(1 / 60.f);
    }
};

void BM_PhysicsFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene(int(state.range(0)), 12);
    for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_PhysicsFrame)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

using bench::NsPer;

void Figures() {
    Log::SetEcho(false);
    Scene scene(40, 12);
    const int frames = 600;
    const auto before = AllocationCount();
    const double ns = NsPer(frames, [&] {
        for (int i = 0; i < frames; ++i) scene.Frame();
    });
    const auto allocs = AllocationCount() - before;
    bench::Figure("physics_frame_40_pictures_12_balls", ns / 1000.0, "us");
    bench::Figure("physics_frame_allocs", double(allocs) / frames, "allocs/frame");
}

}  // namespace
}  // namespace vz

VZ_BENCHMARK_MAIN_WITH(vz::Figures)
