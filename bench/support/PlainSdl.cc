// A plain SDL program for the benchmarks to compare the game against: opens a window of the
// given size (offscreen when SDL_VIDEODRIVER says so), presents one cleared frame, prints the
// monotonic clock in nanoseconds when it was presented, and leaves. Given a number of quads,
// a coverage (in whole outputs) and a number of frames, it instead presents that many frames
// of that many textured, blended quads of one 256 x 256 picture, as a game's frames draw: the
// driver's own cost of textured drawing, which the game's memory is measured against.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/GlFinish.h"
#include "bench/support/QuadFrame.h"

namespace {

void TexturedFrames(SDL_Renderer* renderer, int width, int height, int quads, double coverage,
                    int frames) {
    constexpr int kSide = 256;
    std::vector<Uint8> rgba(size_t(kSide) * kSide * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = Uint8(i * 7);
        rgba[i + 1] = 180;
        rgba[i + 2] = Uint8(i / 5);
        rgba[i + 3] = Uint8(128 + (i % 97));
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (!texture) return;
    SDL_UpdateTexture(texture, nullptr, rgba.data(), kSide * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Each frame drawn before the next is queued, as the game's are: the driver would otherwise
    // pile frames up unseen, and its memory with them.
    const vz::bench::Finish finish = vz::bench::GlFinish();
    const double pixels = coverage * width * height;
    for (int f = 0; f < frames; ++f) {
        vz::bench::DrawQuadFrame(renderer, texture, width, height, quads, pixels);
        SDL_RenderPresent(renderer);
        finish();
        SDL_PumpEvents();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 540;
    const int height = argc > 2 ? std::atoi(argv[2]) : 960;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return 2;
    if (argc > 5)
        TexturedFrames(renderer, width, height, std::atoi(argv[3]), std::atof(argv[4]),
                       std::atoi(argv[5]));
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    // Leaves without tearing down, as the game's measured first frame does not either.
    std::_Exit(0);
}
