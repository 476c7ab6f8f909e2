// Time from process start to the first presented frame: a child process opens our Device and
// presents one drawn frame, beside a child that opens a plain SDL window and presents.
// The parent starts each child itself, so exec, loading and start-up all count.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/Figures.h"
#include "engine/backend/Device.h"

extern char** environ;

namespace {

constexpr const char* kChildVariable = "VZ_FIRST_FRAME_CHILD";
constexpr int kRuns = 15;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ChildOurs() {
    std::string error;
    auto device = vz::backend::Device::Create({.headless = true}, &error);
    if (!device) std::exit(2);
    device->BeginFrame(vz::Color::White());
    const vz::UiVertex v[3] = {
        {10, 10, 200, 0, 0, 255}, {300, 40, 200, 0, 0, 255}, {100, 500, 200, 0, 0, 255}};
    device->DrawTriangles(0, v, 3, nullptr, 0);
    device->EndFrame();
}

void ChildPlain() {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) std::exit(2);
    SDL_Window* window = SDL_CreateWindow("plain", 0, 0, 540, 960, SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) std::exit(2);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

// A child does its part as soon as the program is loaded, prints when its frame was presented,
// and leaves without tearing anything down.
struct ChildMode {
    ChildMode() {
        const char* mode = std::getenv(kChildVariable);
        if (!mode) return;
        std::string which = mode;
        if (which == "ours")
            ChildOurs();
        else
            ChildPlain();
        std::printf("%lld\n", static_cast<long long>(NowNs()));
        std::fflush(stdout);
        _exit(0);
    }
} childMode;

// Starts this program as a child in the given mode; milliseconds from spawn to its first frame.
double RunChild(const char* mode) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env{std::string(kChildVariable) + "=" + mode};
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind(kChildVariable, 0) != 0) env.push_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    std::string exe(4096, '\0');
    exe.resize(std::max<ssize_t>(0, readlink("/proc/self/exe", exe.data(), exe.size())));

    pid_t pid = 0;
    const int64_t start = NowNs();
    int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return -1;
    return (std::strtoll(text.c_str(), nullptr, 10) - start) / 1e6;
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void FirstFrame(benchmark::State& state) {
    std::vector<double> ours, plain;
    RunChild("ours");  // once each to warm the file cache
    RunChild("plain");
    for (auto _ : state) {
        // Alternating keeps drift in the machine's load from favouring either side.
        for (int i = 0; i < kRuns; ++i) {
            double a = RunChild("ours"), b = RunChild("plain");
            if (a < 0 || b < 0) {
                state.SkipWithError("a child failed to present a frame");
                return;
            }
            ours.push_back(a);
            plain.push_back(b);
        }
    }
    const double oursMs = Median(ours), plainMs = Median(plain);
    state.counters["ours_ms"] = oursMs;
    state.counters["plain_ms"] = plainMs;
    vz::bench::Figure("first_frame_ms", oursMs, "ms");
    vz::bench::Figure("plain_sdl_first_frame_ms", plainMs, "ms");
    vz::bench::Figure("first_frame_vs_plain_sdl", oursMs / plainMs, "ratio");
}

}  // namespace

BENCHMARK(FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

VZ_BENCHMARK_MAIN();
