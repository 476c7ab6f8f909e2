// Waiting for the driver in a benchmark's frame: llvmpipe draws on its own threads, so a frame
// is done when GL says it is, or frames queue without end and timings mean nothing. The GL
// library is reloaded with each window, so the entry point is looked up for each.
#pragma once

#include <SDL.h>

namespace vz::bench {

using Finish = void (*)();

// glFinish of the current context, or a call that does nothing when there is none.
inline Finish GlFinish() {
    auto finish = SDL_GL_GetCurrentContext()
                      ? reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))
                      : nullptr;
    return finish ? finish : [] {};
}

}  // namespace vz::bench
