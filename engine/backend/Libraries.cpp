// The entry points of SDL_image and SDL_ttf that the backend calls, each opening its
// library on first use and forwarding to it. A browser page links the libraries instead.
#include "engine/backend/Libraries.h"

#ifndef __EMSCRIPTEN__

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace vz::backend {
namespace {

// Each VZ_FORWARD line defines a C function under the library's own name, so ordinary SDL_image
// and SDL_ttf calls land here. Its first call asks Entry for the real function, which has Open
// load the library if nothing has yet, and keeps the pointer for later calls. When there is none,
// Unavailable sets SDL's error and the forwarder returns its failure value. OpenLibraries only
// runs the loading step early.
struct Library {
    explicit Library(const char* name) : file(name) {}
    const char* file;
    std::once_flag once;
    void* handle = nullptr;
    std::string missing;  // why it could not be opened
};

// Handles are never closed, so the function pointers the forwarders keep stay valid until the
// process ends.
Library gImage("libSDL2_image-2.0.so.0");
Library gTtf("libSDL2_ttf-2.0.so.0");

// Threads arriving during the first load wait in call_once, so handle and missing are settled when
// read afterwards. A failed load counts as done: it is logged once and not tried again.
void* Open(Library& library) {
    std::call_once(library.once, [&library] {
        // RTLD_NOW makes unresolved functions fail here instead of in the middle of a later call.
        // RTLD_LOCAL keeps the library's names out of the global scope, where the forwarders
        // define the same ones.
        library.handle = dlopen(library.file, RTLD_NOW | RTLD_LOCAL);
        if (library.handle) return;
        // Reading dlerror also clears it, so the text is taken once and kept.
        const char* why = dlerror();
        library.missing = why ? why : std::string(library.file) + " cannot be opened";
        vz::Log::Error(library.missing);
    });
    return library.handle;
}

// Null means either that the library did not open or that it has no such function. The cast is
// unchecked: F must match the real signature.
template <class F>
F Entry(Library& library, const char* name) {
    void* handle = Open(library);
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

// An empty missing means the library opened, so the function itself was not found.
void Unavailable(const Library& library, const char* name) {
    SDL_SetError("%s is not available: %s", name,
                 library.missing.empty() ? "the library lacks it" : library.missing.c_str());
}

}  // namespace

void OpenLibraries() {
    Open(gImage);
    Open(gTtf);
}

}  // namespace vz::backend

// One forwarder: the library's entry point of that name, or `failed` (the library's own failure
// value; void() for none) with SDL's error set when it cannot be had.
// `params` is a whole parameter list, in its own parentheses already.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VZ_FORWARD(library, failed, result, name, params, args)                   \
    extern "C" result SDLCALL name params {                                       \
        using Fn = result(SDLCALL*) params;                                       \
        static const Fn fn = vz::backend::Entry<Fn>(vz::backend::library, #name); \
        if (!fn) {                                                                \
            vz::backend::Unavailable(vz::backend::library, #name);                \
            return failed;                                                        \
        }                                                                         \
        return fn args;                                                           \
    }
// NOLINTEND(bugprone-macro-parentheses)

VZ_FORWARD(gImage, 0, int, IMG_isSVG, (SDL_RWops * src), (src))
VZ_FORWARD(gImage, nullptr, SDL_Surface*, IMG_LoadSizedSVG_RW,
           (SDL_RWops * src, int width, int height), (src, width, height))
VZ_FORWARD(gImage, nullptr, SDL_Surface*, IMG_LoadTyped_RW,
           (SDL_RWops * src, int freesrc, const char* type), (src, freesrc, type))
VZ_FORWARD(gImage, -1, int, IMG_SavePNG, (SDL_Surface * surface, const char* file), (surface, file))

VZ_FORWARD(gTtf, -1, int, TTF_Init, (void), ())
VZ_FORWARD(gTtf, void(), void, TTF_Quit, (void), ())
VZ_FORWARD(gTtf, nullptr, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize))
VZ_FORWARD(gTtf, void(), void, TTF_CloseFont, (TTF_Font * font), (font))
VZ_FORWARD(gTtf, 0, int, TTF_FontAscent, (const TTF_Font* font), (font))
VZ_FORWARD(gTtf, 0, int, TTF_FontHeight, (const TTF_Font* font), (font))
VZ_FORWARD(gTtf, 0, int, TTF_FontLineSkip, (const TTF_Font* font), (font))
VZ_FORWARD(gTtf, 0, int, TTF_GlyphIsProvided32, (TTF_Font * font, Uint32 ch), (font, ch))
VZ_FORWARD(gTtf, void(), void, TTF_SetFontStyle, (TTF_Font * font, int style), (font, style))
VZ_FORWARD(gTtf, -1, int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
           (font, text, w, h))
VZ_FORWARD(gTtf, nullptr, SDL_Surface*, TTF_RenderUTF8_Blended,
           (TTF_Font * font, const char* text, SDL_Color fg), (font, text, fg))

#else

namespace vz::backend {
void OpenLibraries() {}
}  // namespace vz::backend

#endif
