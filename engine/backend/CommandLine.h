// The game's command line, read once into typed values: every option of README's table,
// gestures and screenshots included, so the App's loop never parses a string. Every time in
// it is run time: seconds of the frames' steps since start (1/60 s each when headless), which
// the game's time scale neither slows nor stops, so the four timed options keep one clock.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/Bot.h"
#include "engine/ui/EventSystem.h"

namespace vz {

struct ScreenshotAt {
    double at = 0;  // run seconds
    std::string file;
};

struct TapAt {
    double at = 0;
    PointerTarget where;
};

struct DragAt {
    double at = 0;
    PointerTarget from, to;
    double duration = 0;
};

struct CommandLine {
    bool help = false;  // --help or -h: print the usage and start nothing
    bool headless = false;
    bool fullscreen = false;
    int width = 540, height = 960;
    bool windowGiven = false;  // --window was asked for: no fitting to the screen
    std::string scene;         // empty: the first scene of the build
    double quitAfter = -1;     // run seconds; < 0 runs until the window closes
    std::string trace;
    std::string settingsDir;  // empty: the user's config folder
    std::string picturesDir;  // empty: the user's picture folder
    std::string dataDir;      // empty: the user's data folder (the album)
    std::string contentDir;   // empty: the build's content folder
    bool developer = false;   // --developer: the build's developer scenes can be started too
    unsigned seed = 12345;
    std::vector<std::pair<std::string, int>> settings;
    // The desktop's test ad network, for this run only (never stored): every load fails with no
    // fill, or with this error code; and its latency. -1: the network's own.
    bool adNoFill = false;
    int adErrorCode = -1;
    int adLatencyMs = -1;
    std::vector<ScreenshotAt> screenshots;  // in the order given
    std::vector<TapAt> taps;
    std::vector<DragAt> drags;
    BotOptions autoplay;  // --autoplay [SEED], --mischief, --rounds N
};

// Reads argv[1..]. On a bad argument `error` says which and why in one line (and the rest is
// not read), as it does for a screenshot due after --quit-after; otherwise it is left empty.
// Reading stops at --help.
CommandLine ParseCommandLine(int argc, const char* const* argv, std::string& error);

// One option as --help and the manual page show it: "--window", "WxH", what it does.
struct OptionHelp {
    std::string_view name, argument, meaning;
};

// Every option the parser takes, in the order --help lists them.
std::span<const OptionHelp> CommandLineOptions();

// What the options are, for `program`'s --help and for a bad argument.
std::string CommandLineUsage(std::string_view program);

// The same options as a manual page (roff, section 6), for the installed game.
std::string CommandLineManPage(std::string_view program, std::string_view title,
                               std::string_view summary, std::string_view date);

}  // namespace vz
