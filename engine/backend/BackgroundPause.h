// The game held still while its window is in the background, as a phone holds a game it
// leaves: game time and every sound stop when the window loses focus or is minimised, and come
// back as they were (a dialog that had frozen the game stays frozen, a paused sound stays
// paused). While the window is minimised there is nothing to draw, and the App waits for the
// window system instead of running frames.
#pragma once

#include "engine/backend/Types.h"

namespace vz {
class World;
}

namespace vz::backend {

class BackgroundPause {
  public:
    // Takes the window events (focus, minimise, restore) and a press, which can only come
    // from a window in front; other events are ignored.
    void Apply(InputType type, World& world);

    bool paused() const { return held_; }
    bool minimised() const { return minimised_; }

  private:
    void Update(World& world);

    bool unfocused_ = false;
    bool minimised_ = false;
    bool held_ = false;
    float heldTimeScale_ = 1;
    bool heldAudioPause_ = false;
};

}  // namespace vz::backend
