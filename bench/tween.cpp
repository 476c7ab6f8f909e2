// Tween costs beside tweeny's in the same run: a frame step of 64,000 running float tweens
// (linear and out-back), making 64,000 tweens (and the heap allocations that takes once the
// pools are warm), and cancelling the tweens of one object among 1,000 to 100,000 others.
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <vector>

#include "bench/support/Figures.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vz {
namespace {

// Drives a World by hand in fixed frames and times the steps, with tweeny doing matching work on a
// plain vector. The BM_ functions up to BM_KillTarget report through Google Benchmark, while
// BM_Figures does its own timing and records named figures that are printed at the end. Value
// tweens write through pointers into a local vector, so Tween::KillAll has to run before that
// vector goes away. Warm-up steps and clean-up stay outside the timed parts.
constexpr int kTweens = 64000;
constexpr float kFrame = 1 / 60.f;

WorldOptions Bare() {
    WorldOptions o;
    o.loadBuildList = false;
    return o;
}

// Takes the count as a double because callers pass frames times tweens: 3.84 ms over 3,840,000
// updates comes to 1 ns.
template <class F>
double NsPer(double count, F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / count;
}

// The best of several runs: the machine is shared, and what others do shows up as noise on top.
template <class F>
double BestNsPer(int runs, double count, F&& run) {
    // Larger than any real measurement, so the first run replaces it.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) best = std::min(best, NsPer(count, run));
    return best;
}

// 64,000 value tweens that outlast the measurement, each writing its value out.
void StartValues(std::vector<float>& out, Ease ease) {
    // Sized before the setters take addresses into it; growing out while the tweens run would
    // leave them writing to freed memory.
    out.assign(kTweens, 0);
    for (int i = 0; i < kTweens; ++i)
        Tween::Value(0, 1, 1000, [p = &out[i]](float v) { *p = v; }).SetEase(ease);
}

// The counterpart of StartValues: 1,000,000 ms is the same 1000 s, so these do not finish while
// being measured either.
std::vector<tweeny::tween<float>> StartTweeny(Ease ease) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        auto t = tweeny::from(0.0f).to(1.0f).during(1000000);  // milliseconds
        // Any ease other than OutBack is treated as linear, which suffices for the two that EaseOf
        // and BM_Figures use.
        if (ease == Ease::OutBack)
            t.via(tweeny::easing::backOut);
        else
            t.via(tweeny::easing::linear);
        tweens.push_back(std::move(t));
    }
    return tweens;
}

void StepTweeny(std::vector<tweeny::tween<float>>& tweens, std::vector<float>& out) {
    // An integer step is milliseconds in tweeny, while a float would mean a share of the whole
    // duration. 16 is close to the 16.7 ms of kFrame, and storing the result matches the write our
    // setters do.
    for (size_t i = 0; i < tweens.size(); ++i) out[i] = tweens[i].step(16);
}

Ease EaseOf(const benchmark::State& state) {
    return state.range(0) == 0 ? Ease::Linear : Ease::OutBack;
}

void BM_TweenUpdate(benchmark::State& state) {
    Log::SetEcho(false);
    World world(Bare());
    std::vector<float> out;
    StartValues(out, EaseOf(state));
    // One untimed step, so that first-frame work on the new tweens is not counted.
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.iterations() * kTweens);
    Tween::KillAll();
}
BENCHMARK(BM_TweenUpdate)->Arg(0)->Arg(1)->ArgName("outBack")->Unit(benchmark::kMicrosecond);

void BM_TweenyUpdate(benchmark::State& state) {
    auto tweens = StartTweeny(EaseOf(state));
    std::vector<float> out(kTweens);
    for (auto _ : state) StepTweeny(tweens, out);
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenyUpdate)->Arg(0)->Arg(1)->ArgName("outBack")->Unit(benchmark::kMicrosecond);

void BM_TweenCreate(benchmark::State& state) {
    Log::SetEcho(false);
    World world(Bare());
    std::vector<float> out;
    for (auto _ : state) {
        StartValues(out, Ease::Linear);
        // Only creation is timed, including the refill of out in StartValues. Killing and the step
        // that sweeps the dead tweens out happen while the clock is stopped, so tweens do not pile
        // up between iterations.
        state.PauseTiming();
        Tween::KillAll();
        world.Step(kFrame);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenCreate)->Unit(benchmark::kMicrosecond);

// `others` running tweens on 1,000 objects, and 100 objects of 5 tweens each whose tweens are
// cancelled object by object. Returns the cost of one KillTarget (the best round: the
// machine is shared).
double KillTargetNs(int others, int rounds) {
    World world(Bare());
    std::vector<GameObject*> crowd, targets;
    for (int i = 0; i < 1000; ++i) crowd.push_back(world.CreateObject("crowd"));
    for (int i = 0; i < 100; ++i) targets.push_back(world.CreateObject("target"));
    for (int i = 0; i < others; ++i) {
        // Spreads the others evenly: 100,000 of them put 100 tweens on each of the 1,000 objects.
        GameObject* g = crowd[size_t(i) % crowd.size()];
        Tween::Value(g, 0, 1, 1000, [](float) {});
    }
    // Run again every round, since the cancelling uses the tweens up.
    auto load = [&] {
        for (GameObject* g : targets) {
            Transform& t = g->transform();
            Tween::MoveLocalX(t, 1, 1000);
            Tween::Scale(t, glm::vec3(2), 1000);
            Tween::RotateZ(t, 90, 1000);
            Tween::Value(g, 0, 1, 1000, [](float) {});
            Tween::DelayedCall(g, 1000, [] {});
        }
    };
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        load();
        // Lets the new tweens go through a frame before they are cancelled, outside the timing.
        world.Step(kFrame);
        // Divided by the 100 targets, not their 500 tweens: a round of 20,000 ns gives 200 ns per
        // KillTarget.
        best = std::min(best, NsPer(double(targets.size()), [&] {
                            for (GameObject* g : targets) Tween::KillTarget(*g);
                        }));
    }
    Tween::KillAll();
    return best;
}

void BM_KillTarget(benchmark::State& state) {
    Log::SetEcho(false);
    // The time reported here covers the whole call, world and crowd included; the cost of a single
    // cancel is the return value, which BM_Figures records.
    for (auto _ : state) benchmark::DoNotOptimize(KillTargetNs(int(state.range(0)), 1));
}
BENCHMARK(BM_KillTarget)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The tracked figures, measured directly so that each is taken the same way every run.
void BM_Figures(benchmark::State& state) {
    Log::SetEcho(false);
    for (auto _ : state) {
        const int frames = 60;
        const int runs = 9;
        double ours[2], theirs[2];
        for (int e = 0; e < 2; ++e) {
            const Ease ease = e == 0 ? Ease::Linear : Ease::OutBack;
            {
                World world(Bare());
                std::vector<float> out;
                StartValues(out, ease);
                for (int i = 0; i < 10; ++i) world.Step(kFrame);
                // Each run makes 60 x 64,000 = 3,840,000 updates, and the fastest of the nine
                // counts.
                ours[e] = BestNsPer(runs, double(frames) * kTweens, [&] {
                    for (int i = 0; i < frames; ++i) world.Step(kFrame);
                });
                // The setters point into out, which is destroyed at the end of this block.
                Tween::KillAll();
            }
            {
                auto tweens = StartTweeny(ease);
                std::vector<float> out(kTweens);
                // The same ten unmeasured steps as our side gets.
                for (int i = 0; i < 10; ++i) StepTweeny(tweens, out);
                theirs[e] = BestNsPer(runs, double(frames) * kTweens, [&] {
                    for (int i = 0; i < frames; ++i) StepTweeny(tweens, out);
                });
                benchmark::DoNotOptimize(out.data());
            }
        }
        bench::Figure("tween_update_linear_ns", ours[0], "ns");
        bench::Figure("tween_update_outback_ns", ours[1], "ns");
        bench::Figure("tweeny_update_linear_ns", theirs[0], "ns");
        bench::Figure("tweeny_update_outback_ns", theirs[1], "ns");
        bench::Figure("tween_update_ns", (ours[0] + ours[1]) / 2, "ns");
        bench::Figure("tweeny_update_ns", (theirs[0] + theirs[1]) / 2, "ns");
        // The worse of the two curves, so a gain in one cannot hide a loss in the other: 6/4 and
        // 8/10 give 1.5.
        bench::Figure("tween_update_vs_tweeny", std::max(ours[0] / theirs[0], ours[1] / theirs[1]),
                      "ratio");

        {
            World world(Bare());
            std::vector<float> out;
            // Warm the pools: make as many as will be measured, let them go, and let a frame
            // sweep them out.
            StartValues(out, Ease::Linear);
            world.Step(kFrame);
            Tween::KillAll();
            world.Step(kFrame);
            out.reserve(kTweens);
            double ns = 1e300;
            std::uint64_t allocs = 0;
            for (int run = 0; run < 5; ++run) {
                const auto before = AllocationCount();
                ns = std::min(ns, NsPer(kTweens, [&] {
                                  for (int i = 0; i < kTweens; ++i)
                                      Tween::Value(0, 1, 1000, [p = &out[i]](float v) { *p = v; });
                              }));
                // Summed over all five runs, unlike the time, so that an allocation in any one of
                // them shows.
                allocs += AllocationCount() - before;
                // Returns the tweens for the next run to reuse; without this and the step, each
                // run would need room for 64,000 more.
                Tween::KillAll();
                world.Step(kFrame);
            }
            bench::Figure("tween_create_ns", ns, "ns");
            bench::Figure("tween_create_allocs", double(allocs), "allocs in 5 x 64000");
        }

        // The same cancel among ever more unrelated tweens shows whether its cost grows with their
        // number.
        bench::Figure("tween_kill_target_ns_1k", KillTargetNs(1000, 50), "ns");
        bench::Figure("tween_kill_target_ns_10k", KillTargetNs(10000, 50), "ns");
        bench::Figure("tween_kill_target_ns_100k", KillTargetNs(100000, 50), "ns");

        {
            // Transform tweens, for scale: the setter, not the tween, is most of this.
            World world(Bare());
            for (int i = 0; i < 10000; ++i)
                Tween::MoveLocal(world.CreateObject("o")->transform(), glm::vec3(5), 1000);
            for (int i = 0; i < 10; ++i) world.Step(kFrame);
            // 20 frames of 10,000 tweens make 200,000 updates a run; creating the objects is not
            // timed.
            const double ns = BestNsPer(5, 20.0 * 10000, [&] {
                for (int i = 0; i < 20; ++i) world.Step(kFrame);
            });
            bench::Figure("tween_update_transform_ns", ns, "ns");
            Tween::KillAll();
        }
    }
}
// One iteration, because the body does its own repeats and another pass would record every figure
// again.
BENCHMARK(BM_Figures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vz

// Outside the namespaces because it defines main. A filter that leaves out BM_Figures also leaves
// out its figures.
VZ_BENCHMARK_MAIN();
