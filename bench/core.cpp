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
    void Update() override { angle += world().time().deltaTime * 90.0f; }
    void Tick() { ++calls; }
};
VZ_REGISTER(Spinner, Component) {
    t.Operation("Tick", &Spinner::Tick);
}

WorldOptions Bare() {
    WorldOptions o;
    o.loadBuildList = false;
    return o;
}

void BM_Frame10kObjects(benchmark::State& state) {
    Log::SetEcho(false);
    World world(Bare());
    for (int i = 0; i < 10000; ++i) world.CreateObject("o")->AddComponent<Spinner>();
    world.Step(1 / 60.f);
    for (auto _ : state) world.Step(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10kObjects)->Unit(benchmark::kMicrosecond);

void BM_DelayedCalls(benchmark::State& state) {
    // 10,000 delayed calls pending, fired over the following frames.
    Log::SetEcho(false);
    World world(Bare());
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 100; ++i)
        spinners.push_back(world.CreateObject("o")->AddComponent<Spinner>());
    world.Step(1 / 60.f);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) spinners[i % 100]->Invoke("Tick", 0.001f * float(i % 997));
        for (int f = 0; f < 62; ++f) world.Step(1 / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DelayedCalls)->Unit(benchmark::kMillisecond);

void BM_Reparent(benchmark::State& state) {
    Log::SetEcho(false);
    World world(Bare());
    Transform& a = world.CreateObject("A")->transform();
    Transform& b = world.CreateObject("B")->transform();
    a.SetLocalEulerAngles({0, 0, 30});
    b.SetLocalScale({2, 2, 1});
    std::vector<Transform*> objects;
    for (int i = 0; i < 10000; ++i) objects.push_back(&world.CreateObject("o", &a)->transform());
    bool toB = true;
    for (auto _ : state) {
        for (Transform* t : objects) t->SetParent(toB ? &b : &a, true);
        toB = !toB;
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Reparent)->Unit(benchmark::kMillisecond);

using bench::NsPer;

void Figures() {
    Log::SetEcho(false);
    {
        World world(Bare());
        for (int i = 0; i < 10000; ++i) world.CreateObject("o")->AddComponent<Spinner>();
        for (int i = 0; i < 10; ++i) world.Step(1 / 60.f);
        const int frames = 300;
        const auto before = bench::AllocationCount();
        const double ns = NsPer(frames * 10000, [&] {
            for (int i = 0; i < frames; ++i) world.Step(1 / 60.f);
        });
        const auto allocs = bench::AllocationCount() - before;
        bench::Figure("core_frame_ns_per_object", ns, "ns");
        bench::Figure("core_frame_allocs", double(allocs) / frames, "allocs/frame");
    }
    {
        World world(Bare());
        std::vector<Spinner*> spinners;
        for (int i = 0; i < 100; ++i)
            spinners.push_back(world.CreateObject("o")->AddComponent<Spinner>());
        world.Step(1 / 60.f);
        const int rounds = 20;
        const double ns = NsPer(rounds * 10000, [&] {
            for (int r = 0; r < rounds; ++r) {
                for (int i = 0; i < 10000; ++i)
                    spinners[i % 100]->Invoke("Tick", 0.001f * float(i % 997));
                for (int f = 0; f < 62; ++f) world.Step(1 / 60.f);
            }
        });
        bench::Figure("core_delayed_call_ns", ns, "ns");
        // The frame cost while 10,000 calls wait far in the future.
        for (int i = 0; i < 10000; ++i) spinners[i % 100]->Invoke("Tick", 1000.0f + float(i));
        const double frameNs = NsPer(1000, [&] {
            for (int f = 0; f < 1000; ++f) world.Step(1 / 60.f);
        });
        bench::Figure("core_frame_with_10k_pending_ns", frameNs, "ns");
    }
    {
        World world(Bare());
        Transform& a = world.CreateObject("A")->transform();
        Transform& b = world.CreateObject("B")->transform();
        a.SetLocalEulerAngles({0, 0, 30});
        b.SetLocalScale({2, 2, 1});
        std::vector<Transform*> objects;
        for (int i = 0; i < 10000; ++i)
            objects.push_back(&world.CreateObject("o", &a)->transform());
        const int rounds = 20;
        const double ns = NsPer(rounds * 10000, [&] {
            for (int r = 0; r < rounds; ++r) {
                for (Transform* t : objects) t->SetParent(r % 2 == 0 ? &b : &a, true);
            }
        });
        bench::Figure("core_reparent_ns", ns, "ns");
    }
}

}  // namespace
}  // namespace vz

VZ_BENCHMARK_MAIN_WITH(vz::Figures)
