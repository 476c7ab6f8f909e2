// Holding the game while its window is in the background.
#include "engine/backend/BackgroundPause.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vz::backend {

void BackgroundPause::Apply(InputType type, World& world) {
    switch (type) {
        case InputType::FocusLost:
            unfocused_ = true;
            break;
        case InputType::FocusGained:
            unfocused_ = false;
            break;
        case InputType::Minimized:
            minimised_ = true;
            break;
        case InputType::Restored:
            // A window given back from being minimised or unmapped is in front again. The
            // focus it lost went with it, and where no window manager runs (bare X) nothing
            // would ever say the focus is back. A restore from maximised leaves the focus as it
            // was: a window behind another stays held.
            if (minimised_) unfocused_ = false;
            minimised_ = false;
            break;
        // Some window managers give back a window without saying it has the focus again.
        case InputType::PointerDown:
            unfocused_ = false;
            break;
        default:
            return;
    }
    Update(world);
}

void BackgroundPause::Update(World& world) {
    const bool background = unfocused_ || minimised_;
    if (background == held_) return;
    held_ = background;
    float& timeScale = world.time().timeScale;
    if (held_) {
        heldTimeScale_ = timeScale;
        heldAudioPause_ = AudioListener::pause();
        timeScale = 0;
        AudioListener::SetPause(true);
        Log::Info("window in the background: game paused");
        Trace::Event("background", {{"paused", true}});
        return;
    }
    // Only what this pause set is put back: a scene that changed either meanwhile keeps its own.
    if (timeScale == 0) timeScale = heldTimeScale_;
    if (AudioListener::pause()) AudioListener::SetPause(heldAudioPause_);
    Log::Info("window in front again: game goes on");
    Trace::Event("background", {{"paused", false}});
}

}  // namespace vz::backend
