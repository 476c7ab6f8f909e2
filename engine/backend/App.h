// The App: the game's frame loop on the SDL layer. It opens the window (or an offscreen one),
// installs the drawing, sound and clipboard seams, makes the world, feeds it the pointer and
// the back key, steps it, and saves the screenshots asked for.
#pragma once

#include <functional>
#include <string>

#include "engine/backend/CommandLine.h"
#include "engine/core/Value.h"

namespace vz {

// What the engine must not know of itself: which game it runs. main fills it in.
struct AppIdentity {
    std::string program;                // the executable's name, in messages and the usage
    std::string title;                  // the window's title
    std::string folder;                 // the game's own folder inside the user's picture folder
    Color clearColor = Color::Black();  // what shows where nothing is drawn
    std::string icon;                   // the window's icon: a picture file inside the content
    // Teaches the bot of --autoplay how to play this game (its strategy per scene).
    std::function<void(Bot&)> autoplay;
};

// Runs the game until the window closes, the game quits or quitAfter passes. Returns the
// process exit code.
int RunApp(const AppIdentity& identity, const CommandLine& options);

// The operation the App calls, by message, on every active object when the back key (Escape)
// is pressed.
inline constexpr const char* kBackKeyMessage = "OnBackKey";

}  // namespace vz
