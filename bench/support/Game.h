// Runs the real game binary, or the plain SDL program, as a child process, for benchmarks that
// measure the game from outside: its presented frames (read from its frame log), its peak
// resident memory, and when it was started, all on the system-wide monotonic clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vz::bench {

struct PresentedFrame {
    std::int64_t ns = 0;
    std::string scene;
};

struct MemorySample {
    std::int64_t ns = 0;
    double mb = 0;  // resident
};

struct ChildRun {
    bool ok = false;  // started, and exited with code 0
    std::int64_t startNs = 0;
    double peakMb = 0;                   // peak resident memory
    std::vector<MemorySample> memory;    // resident memory every 50 ms while it ran
    std::vector<PresentedFrame> frames;  // the game's (VZ_FRAME_LOG)
    std::string out;                     // what it printed on stdout
};

// Whether a real window can open: an X display is named (scripts/bench starts Xvfb).
bool HaveDisplay();

// The game binary with the given arguments; windowed runs drop SDL_VIDEODRIVER from the
// environment so SDL opens a window on the display.
// extraEnv: more NAME=VALUE entries (a cache folder of the benchmark's own).
ChildRun RunGame(const std::vector<std::string>& args, bool windowed,
                 const std::vector<std::string>& extraEnv = {});
// The plain SDL program presenting one cleared frame of width x height; with quads, `frames`
// frames of that many textured, blended quads of one 256 x 256 picture (a frame's covering
// `coverage` outputs in all) instead.
ChildRun RunPlain(int width, int height, bool windowed);
ChildRun RunPlainQuads(int width, int height, bool windowed, int quads, double coverage,
                       int frames);

// The arguments of two whole rounds played by the game's own bot, as a child plays them.
std::vector<std::string> TwoRoundsArguments(const std::string& settingsDir);
// The resident memory's median in each round: a round ends as its eating scene does, and the
// first begins at the first scene after the main menu.
std::vector<double> RoundMedians(const ChildRun& run);

// The arguments of a whole game from the splash through the making scene and back home,
// tapping and dragging as a child would.
std::vector<std::string> WholeGameArguments(const std::string& settingsDir);

// A scene change: the gap from the last frame of one scene to the first of the next.
struct SceneChange {
    std::string scene;  // the new one
    double ms = 0;
};
std::vector<SceneChange> SceneChanges(const std::vector<PresentedFrame>& frames);

double Median(std::vector<double> values);
std::int64_t NowNs();

}  // namespace vz::bench
