// Engine core costs: a frame of many updating objects, pending delayed calls, re-parenting,
// and heap allocations in a frame where nothing is created or destroyed.
#include <benchmark/benchmark.h>

#include "bench/support/Figures.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz {
namespace {

class Spinner : public Component {
    VZ_COMPONENT(Spinner)
  public:
    float angle = 0;
    int calls = 0;
    // The rate is 90 a second, so a frame whose deltaTime is 1/60 adds 1.5.
    void Update() override { angle += world().time().deltaTime * 90.0f; }
    void Tick() { ++calls; }
};
VZ_REGISTER(Spinner, Component) {
    // Invoke finds the method by this string, so it must match the "Tick" passed in Callers::Round
    // and in Figures.
    t.Operation("Tick", &Spinner::Tick);
}

WorldOptions Bare() {
    WorldOptions o;
    o.loadBuildList = false;
    return o;
}

constexpr float kStep = 1 / 60.f;

// 10,000 objects with one every-frame component each.
struct Crowd {
    World world{Bare()};
    Crowd() {
        for (int i = 0; i < 10000; ++i) world.CreateObject("o")->AddComponent<Spinner>();
        // One step before any timing keeps the objects' first-frame work out of the measured
        // loops.
        world.Step(kStep);
    }
};

// 100 components taking 10,000 delayed calls a round, fired over the following frames.
struct Callers {
    World world{Bare()};
    std::vector<Spinner*> spinners;
    Callers() {
        for (int i = 0; i < 100; ++i)
            spinners.push_back(world.CreateObject("o")->AddComponent<Spinner>());
        world.Step(kStep);
    }
    // Each spinner takes 100 calls. Delays run from 0 to 0.996 s, starting again at 0 when i
    // reaches 997, and 62 steps of 1/60 s cover about 1.03 s. Every call therefore comes due
    // within its own round and none piles up for the next; a longer delay needs more steps.
    void Round() {
        for (int i = 0; i < 10000; ++i) spinners[i % 100]->Invoke("Tick", 0.001f * float(i % 997));
        for (int f = 0; f < 62; ++f) world.Step(kStep);
    }
};

// 10,000 objects moving between a turned parent and a scaled one, keeping their placement.
struct Movers {
    World world{Bare()};
    // The world must be declared above these references, since their initializers create objects
    // in it.
    Transform& a = world.CreateObject("A")->transform();
    Transform& b = world.CreateObject("B")->transform();
    std::vector<Transform*> objects;
    Movers() {
        a.SetLocalEulerAngles({0, 0, 30});
        b.SetLocalScale({2, 2, 1});
        for (int i = 0; i < 10000; ++i)
            objects.push_back(&world.CreateObject("o", &a)->transform());
    }
    // The true asks SetParent to keep the world placement, so local values are worked out again
    // against the other parent's turn or scale. Callers must alternate toB, or the objects are
    // already where they are sent.
    void Round(bool toB) {
        for (Transform* t : objects) t->SetParent(toB ? &b : &a, true);
    }
};

void BM_Frame10kObjects(benchmark::State& state) {
    Log::SetEcho(false);
    Crowd crowd;
    for (auto _ : state) crowd.world.Step(kStep);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10kObjects)->Unit(benchmark::kMicrosecond);

void BM_DelayedCalls(benchmark::State& state) {
    Log::SetEcho(false);
    Callers callers;
    for (auto _ : state) callers.Round();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DelayedCalls)->Unit(benchmark::kMillisecond);

void BM_Reparent(benchmark::State& state) {
    Log::SetEcho(false);
    Movers movers;
    // The objects start under a, so the first round has to go to b to move anything.
    bool toB = true;
    for (auto _ : state) {
        movers.Round(toB);
        toB = !toB;
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Reparent)->Unit(benchmark::kMillisecond);

using bench::NsPer;

void Figures() {
    Log::SetEcho(false);
    {
        Crowd crowd;
        for (int i = 0; i < 10; ++i) crowd.world.Step(kStep);
        const int frames = 300;
        const auto before = AllocationCount();
        // The divisor is object updates, 300 frames times 10,000 objects, while the allocations
        // below are divided by frames alone.
        const double ns = NsPer(frames * 10000, [&] {
            for (int i = 0; i < frames; ++i) crowd.world.Step(kStep);
        });
        // Read before the calls to Figure, whose strings and rows would add to the count.
        const auto allocs = AllocationCount() - before;
        bench::Figure("core_frame_ns_per_object", ns, "ns");
        bench::Figure("core_frame_allocs", double(allocs) / frames, "allocs/frame");
    }
    {
        Callers callers;
        const int rounds = 20;
        // The time per call includes its share of the 62 world steps in each round, not just
        // queueing and firing.
        const double ns = NsPer(rounds * 10000, [&] {
            for (int r = 0; r < rounds; ++r) callers.Round();
        });
        bench::Figure("core_delayed_call_ns", ns, "ns");
        // The frame cost while 10,000 calls wait far in the future.
        for (int i = 0; i < 10000; ++i)
            callers.spinners[i % 100]->Invoke("Tick", 1000.0f + float(i));
        // The shortest delay is 1000 s and these 1000 steps advance about 16.7 s, so nothing fires
        // and the queue stays full throughout. The result is per frame, not per call.
        const double frameNs = NsPer(1000, [&] {
            for (int f = 0; f < 1000; ++f) callers.world.Step(kStep);
        });
        bench::Figure("core_frame_with_10k_pending_ns", frameNs, "ns");
    }
    {
        Movers movers;
        const int rounds = 20;
        const double ns = NsPer(rounds * 10000, [&] {
            for (int r = 0; r < rounds; ++r) movers.Round(r % 2 == 0);
        });
        bench::Figure("core_reparent_ns", ns, "ns");
    }
}

}  // namespace
}  // namespace vz

VZ_BENCHMARK_MAIN_WITH(vz::Figures)
