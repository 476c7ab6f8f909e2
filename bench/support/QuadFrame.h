// The plain programs' frame: a white clear and `quads` copies of one texture, blended, `pixels`
// in all, laid in overlapping rows over the output, as many and as large as a game frame's.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace vz::bench {

inline void DrawQuadFrame(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height,
                          int quads, double pixels) {
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    const float side = quads > 0 ? std::max(1.0f, float(std::sqrt(pixels / double(quads)))) : 0;
    float x = 0, y = 0;
    for (int i = 0; i < quads; ++i) {
        const SDL_FRect to{x, y, side, side};
        SDL_RenderCopyF(renderer, texture, nullptr, &to);
        x += side * 0.61f;
        if (x + side > float(width)) x = 0, y += side * 0.61f;
        if (y + side > float(height)) y = 0;
    }
}

}  // namespace vz::bench
