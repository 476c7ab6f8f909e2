// Plain values that cross the backend seam: colours, vertices, pictures, sizes and input events.
// Nothing here knows SDL, so the rest of the engine can use them freely.
#pragma once

#include <cstdint>
#include <vector>

namespace vz::backend {

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Size {
    int width = 0, height = 0;
};

// One corner of a triangle in output pixels (origin top-left, y down). The colour multiplies the
// texture (straight, not premultiplied alpha); u, v are 0..1 across the texture.
struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// A texture on the device; 0 means none (draw untextured).
using TextureId = uint32_t;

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
};

struct InputEvent {
    InputType type = InputType::Quit;
    float x = 0, y = 0;
    int width = 0, height = 0;
};

}  // namespace vz::backend
