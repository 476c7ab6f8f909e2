// The App: the game's command line and frame loop on the SDL layer. It opens the window (or
// an offscreen one), installs the drawing, sound and clipboard seams, makes the world, feeds
// it the pointer and the back key, steps it, and saves the screenshots asked for.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vz {

struct AppOptions {
    bool headless = false;
    bool fullscreen = false;
    int width = 540, height = 960;
    std::string scene;      // empty: the first scene of the build
    double quitAfter = -1;  // game seconds; < 0 runs until the window closes
    std::string trace;
    std::string settingsDir;  // empty: the user's config folder
    std::string picturesDir;  // empty: the user's picture folder
    std::string contentDir;   // empty: the build's content folder
    unsigned seed = 12345;
    std::vector<std::pair<std::string, int>> settings;
    std::vector<std::pair<double, std::string>> screenshots;  // game time, PNG file
    std::vector<std::string> taps, drags;                     // as written on the command line
};

// Fills `options` from the command line. False with `error` set on a bad argument; `help`
// is set (and true returned) for --help.
bool ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::string& error,
                      bool& help);
const char* CommandLineUsage();

// Runs the game until the window closes, the game quits or quitAfter passes. Returns the
// process exit code.
int RunApp(const AppOptions& options);

// The operation the App calls, by message, on every active object when the back key (Escape)
// is pressed.
inline constexpr const char* kBackKeyMessage = "OnBackKey";

}  // namespace vz
