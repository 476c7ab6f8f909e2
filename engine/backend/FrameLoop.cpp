#include "engine/backend/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <utility>

namespace vz::backend {

#ifdef __EMSCRIPTEN__

namespace {
void OneFrame(void* arg) {
    auto& frame = *static_cast<std::function<bool()>*>(arg);
    if (frame()) return;
    emscripten_cancel_main_loop();
    // The game is over (the player left it). A page cannot close itself, and the sound would
    // play on under its last frame: the page's shell silences it and shows the game has ended.
    EM_ASM({
        if (Module['gameEnded']) Module['gameEnded']();
    });
}
}  // namespace

void RunFrames(std::function<bool()> frame) {
    // Lives as long as the page: the caller's stack is left in place, never unwound.
    static std::function<bool()> kept;
    kept = std::move(frame);
    // A fixed 60 a second rather than the display's animation frames: those stop in a hidden
    // or headless page, and the game's clock is built for 60.
    emscripten_set_main_loop_arg(OneFrame, &kept, 60, 1);
}

bool HostPacesFrames() {
    return true;
}

#else

// By value for the page's build, which keeps the function for as long as the page lives.
void RunFrames(std::function<bool()> frame) {  // NOLINT(performance-unnecessary-value-param)
    while (frame()) {
    }
}

bool HostPacesFrames() {
    return false;
}

#endif

}  // namespace vz::backend
