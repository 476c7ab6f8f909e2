// Plain values that cross the backend seam besides the engine's own colours, vertices and
// texture ids: pictures, sizes and input events. Nothing here knows SDL.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Value.h"
#include "engine/ui/RenderServer.h"

namespace vz::backend {

// A colour channel (0..1) as the byte the device takes.
inline std::uint8_t ChannelByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

struct Size {
    int width = 0, height = 0;
};

// Pixels in memory order R, G, B, A, rows top-down, tightly packed, straight alpha.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

enum class InputType {
    Quit,         // the window was closed or the process was asked to stop
    Resized,      // width, height: the new output size in pixels
    PointerDown,  // x, y in output pixels
    PointerMove,  // also sent for a mouse hovering with no button down
    PointerUp,
    Back,       // Escape on a keyboard, the back button on a phone
    FocusLost,  // the window lost focus or the app went to the background
    FocusGained,
    Minimized,         // the window was minimised or hidden: nothing of it shows
    Restored,          // shown again
    ToggleFullscreen,  // F11
};

struct InputEvent {
    InputType type = InputType::Quit;
    float x = 0, y = 0;
    int width = 0, height = 0;
};

}  // namespace vz::backend
