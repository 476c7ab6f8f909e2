// Child processes for the whole-game benchmarks: spawned directly (no shell), timed on the
// monotonic clock, their peak memory taken from wait4's resource usage.
#include "bench/support/Game.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Each run goes through Spawn, which prepares the child's environment and arguments, collects its
// stdout until it closes, and then reaps it while a second thread samples its memory. RunGame also
// hands the child a log file and parses it once the child has gone; the plain SDL runs are judged
// by their printed output as well. RoundMedians and SceneChanges work afterwards on the collected
// data. Memory samples are matched to rounds by time stamp alone, so both must come from the same
// clock.
extern char** environ;

namespace vz::bench {
namespace {

namespace fs = std::filesystem;

// Leaves `ok` false when the pipe, the spawn or the wait fails, or the child exits with an error.
// In the last case the output, samples and peak are still filled in, so callers must check `ok`
// before using them.
ChildRun Spawn(const std::vector<std::string>& args, bool windowed, const std::string& frameLog,
               const std::vector<std::string>& extraEnv = {}) {
    ChildRun run;
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("VZ_FRAME_LOG=", 0) == 0) continue;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        // `name` keeps its '=', so an extra "A=1" replaces an inherited "A=2" but leaves "AB=3"
        // alone. Dropping the inherited entry keeps the child from seeing the same name twice.
        if (std::any_of(extraEnv.begin(), extraEnv.end(),
                        [&](const std::string& e) { return e.rfind(name, 0) == 0; }))
            continue;
        if (windowed && entry.rfind("SDL_VIDEODRIVER=", 0) == 0) continue;
        env.push_back(entry);
    }
    if (!frameLog.empty()) env.push_back("VZ_FRAME_LOG=" + frameLog);
    // These pointers lead into the strings of `env` and `copy`, so neither vector may change or go
    // away before the spawn. Both arrays must end in a null pointer.
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Taken before the spawn, so the cost of creating the process counts towards the start-up
    // time.
    run.startNs = NowNs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end, or the read loop below would never see the end of
    // the output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    // Resident memory read from /proc while it runs, until it has been waited for.
    std::atomic<bool> done{false};
    // Only this thread touches `run.memory` until it is joined. The second field of statm counts
    // resident pages: with 4096-byte pages, 25600 of them are 100 MB. Once the process is reaped
    // the file can't be read, and no sample is added.
    std::thread sampler([&] {
        const std::string statm = "/proc/" + std::to_string(pid) + "/statm";
        const double pageMb = double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
        while (!done.load()) {
            std::ifstream in(statm);
            long size = 0, resident = 0;
            if (in >> size >> resident) run.memory.push_back({NowNs(), double(resident) * pageMb});
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    char buffer[4096];
    // Drained before waiting: a child that filled the pipe would block in its write and never
    // exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, n);
    close(out[0]);
    int status = 0;
    rusage usage{};
    const pid_t waited = wait4(pid, &status, 0, &usage);
    done = true;
    // Must come before any return, since destroying a thread that is still joinable ends the
    // program. It can take about 50 ms, the sampler's sleep.
    sampler.join();
    if (waited != pid) return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    return run;
}

// Splits at the first space only, so "1200 Eating Scene" gives 1200 and the whole name "Eating
// Scene". A missing file gives an empty list.
std::vector<PresentedFrame> ReadFrames(const std::string& file) {
    std::vector<PresentedFrame> frames;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        PresentedFrame f;
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        f.ns = std::strtoll(line.c_str(), nullptr, 10);
        f.scene = line.substr(space + 1);
        frames.push_back(std::move(f));
    }
    return frames;
}

}  // namespace

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

ChildRun RunGame(const std::vector<std::string>& args, bool windowed,
                 const std::vector<std::string>& extraEnv) {
    // The process id keeps benchmark programs running side by side apart. Runs within one program
    // reuse the name, so the log is removed after each.
    const fs::path log =
        fs::temp_directory_path() / ("vz-bench-frames-" + std::to_string(getpid()));
    std::vector<std::string> full{VZ_GAME_BINARY};
    if (!windowed) full.emplace_back("--headless");
    full.insert(full.end(), args.begin(), args.end());
    ChildRun run = Spawn(full, windowed, log.string(), extraEnv);
    run.frames = ReadFrames(log.string());
    fs::remove(log);
    return run;
}

ChildRun RunPlainQuads(int width, int height, bool windowed, int quads, double coverage,
                       int frames) {
    ChildRun run = Spawn({VZ_PLAIN_SDL_BINARY, std::to_string(width), std::to_string(height),
                          std::to_string(quads), std::to_string(coverage), std::to_string(frames)},
                         windowed, "");
    // Without a printed time there is nothing to measure, so silence counts as failure even with
    // exit code 0.
    if (run.out.empty()) run.ok = false;
    return run;
}

std::vector<std::string> TwoRoundsArguments(const std::string& settingsDir) {
    return {"--autoplay",     "1",         "--rounds",       "2",        "--quit-after", "400",
            "--settings-dir", settingsDir, "--pictures-dir", settingsDir};
}

// Leaving the menu at 5 s and the eating scene at 60 s and 110 s gives the rounds 5 to 60 and 60
// to 110. A round that never ends gives no entry, and one without samples gives 0.
std::vector<double> RoundMedians(const ChildRun& run) {
    std::vector<std::int64_t> bounds;  // each round's start, and the last one's end
    for (size_t i = 1; i < run.frames.size(); ++i) {
        const std::string& was = run.frames[i - 1].scene;
        // Only the first departure from the menu counts; a later visit would otherwise split a
        // round.
        if ((was == "MainMenuScene" && bounds.empty()) || was == "Eating Scene") {
            if (run.frames[i].scene != was) bounds.push_back(run.frames[i].ns);
        }
    }
    std::vector<double> medians;
    for (size_t r = 0; r + 1 < bounds.size(); ++r) {
        std::vector<double> mb;
        for (const MemorySample& m : run.memory) {
            // The end is excluded, so a sample on a boundary belongs to the later round alone.
            if (m.ns >= bounds[r] && m.ns < bounds[r + 1]) mb.push_back(m.mb);
        }
        medians.push_back(Median(mb));
    }
    return medians;
}

ChildRun RunPlain(int width, int height, bool windowed) {
    ChildRun run =
        Spawn({VZ_PLAIN_SDL_BINARY, std::to_string(width), std::to_string(height)}, windowed, "");
    if (run.out.empty()) run.ok = false;
    return run;
}

std::vector<std::string> WholeGameArguments(const std::string& settingsDir) {
    struct Gesture {
        const char* option;
        const char* value;
    };
    // The splash hands over at 3.85 s and each loading scene takes 4 s; the making scene opens
    // at about 27 s, and its next button leads back home through the loading scene.
    static const Gesture kGestures[] = {
        {"--tap", "4.2=@Accept"},  // a new player's privacy dialog
        {"--tap", "4.5=@Play Button"},
        {"--tap", "11=@Flavor 3"},
        {"--tap", "17=@Stick 5"},
        {"--tap", "23=@Shape 4"},
        {"--drag", "29.1=@Bowl:@Machine Trigger:1"},
        {"--tap", "35.1=@On Button"},
        {"--drag", "37.6=@Candy Stick:-100,0:12"},
        {"--tap", "54.5=@Next Button"},
    };
    // The last tap comes at 54.5, which leaves 7.5 s for the loading scene and the return home.
    std::vector<std::string> args{"--quit-after",   "62",        "--settings-dir", settingsDir,
                                  "--pictures-dir", settingsDir, "--data-dir",     settingsDir};
    for (const Gesture& g : kGestures) {
        args.emplace_back(g.option);
        args.emplace_back(g.value);
    }
    return args;
}

// Compares neighbouring frames, so the first scene is not reported as a change. Frames 16,000,000
// ns apart give 16 ms.
std::vector<SceneChange> SceneChanges(const std::vector<PresentedFrame>& frames) {
    std::vector<SceneChange> changes;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].scene != frames[i - 1].scene)
            changes.push_back({frames[i].scene, (frames[i].ns - frames[i - 1].ns) / 1e6});
    }
    return changes;
}

// Takes a copy because nth_element reorders it. An even count gives the upper middle value: 1, 2,
// 3, 4 gives 3.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

}  // namespace vz::bench
